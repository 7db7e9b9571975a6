// Drawing one image onto another: on the CPU where SDL's renderer is its software one
// (cpu_draw.h), otherwise through the GPU renderer, with scale-and-translate draws cut into whole
// texel blocks inside the target (placement.h) so that both agree on every pixel. Only the
// visible part of a sprite is drawn, since a sprite enlarged ten-fold is mostly transparent and
// its transparent texels change nothing.
#include "engine/image_draw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/cpu_draw.h"
#include "engine/placement.h"
#include "engine/render_context.h"

namespace engine {
namespace {

SDL_Rect pixelRect(const AxisSpan& x, const AxisSpan& y) {
    return {x.pixelBegin, y.pixelBegin, x.pixelEnd - x.pixelBegin, y.pixelEnd - y.pixelBegin};
}

void fillSpans(SDL_Renderer* renderer, Color colour, const std::vector<AxisSpan>& xs,
               const std::vector<AxisSpan>& ys) {
    SDL_SetRenderDrawBlendMode(renderer,
                               colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    for (const AxisSpan& y : ys) {
        for (const AxisSpan& x : xs) {
            const SDL_Rect rect = pixelRect(x, y);
            SDL_RenderFillRect(renderer, &rect);
        }
    }
}

void drawAxisAligned(Image::Impl& target, Image::Impl& source, const GeoM& m) {
    if (detail::DrawsOnCpu()) {
        detail::CpuDrawAxisAligned(target, source, m);
        return;
    }
    const TexelBox box = source.VisibleBox();
    if (box.Empty()) {
        return;
    }
    const auto xs = AxisSpans({m.a, m.tx, source.width}, box.x0, box.x1, target.width);
    const auto ys = AxisSpans({m.d, m.ty, source.height}, box.y0, box.y1, target.height);
    if (xs.empty() || ys.empty()) {
        return;
    }
    SDL_Texture* targetTexture = target.RenderTarget();
    if (targetTexture == nullptr) {
        return;
    }
    detail::SelectTarget(targetTexture);
    SDL_Renderer* renderer = detail::CurrentRenderer();
    if (source.holds == Image::Impl::Holds::Colour) {
        fillSpans(renderer, source.colour, xs, ys);
        return;
    }
    const bool mirrorX = m.a < 0, mirrorY = m.d < 0;
    bool preMirroredX = false, preMirroredY = false;
    SDL_Texture* texture = source.SourceTexture(mirrorX, mirrorY, preMirroredX, preMirroredY);
    if (texture == nullptr) {
        return;
    }
    const int flip = (mirrorX && !preMirroredX ? SDL_FLIP_HORIZONTAL : 0) |
                     (mirrorY && !preMirroredY ? SDL_FLIP_VERTICAL : 0);
    for (const AxisSpan& y : ys) {
        for (const AxisSpan& x : xs) {
            const SDL_Rect from{preMirroredX ? source.width - x.texelEnd : x.texelBegin,
                                preMirroredY ? source.height - y.texelEnd : y.texelBegin,
                                x.texelEnd - x.texelBegin, y.texelEnd - y.texelBegin};
            const SDL_Rect to = pixelRect(x, y);
            if (flip == 0) {
                SDL_RenderCopy(renderer, texture, &from, &to);
            } else {
                SDL_RenderCopyEx(renderer, texture, &from, &to, 0, nullptr,
                                 static_cast<SDL_RendererFlip>(flip));
            }
        }
    }
}

// Rotation or shear: the covered pixels are worked out on the CPU by the same pixel-centre rule
// (SDL's software renderer maps triangles through whole texel corners, which smears small
// sprites), then drawn as one upright picture. Rare in a side-view game, so simplicity wins.
void drawTransformed(Image::Impl& target, Image::Impl& source, const GeoM& m) {
    const double det = m.a * m.d - m.b * m.c;
    if (det == 0 || !std::isfinite(det) || !std::isfinite(m.tx) || !std::isfinite(m.ty)) {
        return;
    }
    const double w = source.width, h = source.height;
    double left = m.tx, right = m.tx, top = m.ty, bottom = m.ty;
    for (const auto& [u, v] : {std::pair{w, 0.0}, std::pair{0.0, h}, std::pair{w, h}}) {
        const double x = m.a * u + m.b * v + m.tx, y = m.c * u + m.d * v + m.ty;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    const int x0 = static_cast<int>(std::clamp(std::ceil(left - 0.5), 0.0, 1.0 * target.width));
    const int x1 = static_cast<int>(std::clamp(std::ceil(right - 0.5), 0.0, 1.0 * target.width));
    const int y0 = static_cast<int>(std::clamp(std::ceil(top - 0.5), 0.0, 1.0 * target.height));
    const int y1 = static_cast<int>(std::clamp(std::ceil(bottom - 0.5), 0.0, 1.0 * target.height));
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const std::vector<uint8_t> texels = source.CurrentPixels();
    const int width = x1 - x0, height = y1 - y0;
    std::vector<uint8_t> covered(static_cast<size_t>(width) * height * BytesPerPixel, 0);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const double dx = x + 0.5 - m.tx, dy = y + 0.5 - m.ty;
            const double u = (m.d * dx - m.b * dy) / det, v = (m.a * dy - m.c * dx) / det;
            if (!(u >= 0 && u < w && v >= 0 && v < h)) {
                continue;
            }
            const size_t texel = static_cast<size_t>(v) * source.width + static_cast<size_t>(u);
            std::memcpy(&covered[(static_cast<size_t>(y - y0) * width + (x - x0)) * BytesPerPixel],
                        &texels[texel * BytesPerPixel], BytesPerPixel);
        }
    }
    Image::Impl picture(width, height);
    picture.holds = Image::Impl::Holds::Pixels;
    picture.pixels = std::move(covered);
    drawAxisAligned(target, picture,
                    GeoM{1, 0, 0, 1, static_cast<double>(x0), static_cast<double>(y0)});
}

}  // namespace

void DrawOnto(Image::Impl& target, Image::Impl& source, const GeoM& transform) {
    if (source.holds == Image::Impl::Holds::Colour && source.colour.a == 0) {
        return;
    }
    if (transform.b == 0 && transform.c == 0) {
        drawAxisAligned(target, source, transform);
    } else {
        drawTransformed(target, source, transform);
    }
}

}  // namespace engine
