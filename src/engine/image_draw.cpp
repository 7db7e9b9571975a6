// Drawing one image onto another. Scale-and-translate draws are cut into whole texel blocks inside
// the target (placement.h) so that the software renderer of the tests and the GPU renderers of
// players' machines agree on every pixel; only the visible part of a sprite is drawn, since a
// sprite enlarged ten-fold is mostly transparent and its transparent texels change nothing.
#include "engine/image_draw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/placement.h"
#include "engine/render_context.h"

namespace engine {
namespace {

// Enlarged copies are made for whole-number scales up to this, and pictures up to this size.
constexpr int largestEnlargement = 64;
constexpr long long largestEnlargedPixels = 4 << 20;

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

// Draws the visible box as one unscaled copy of its CPU-enlarged picture; false when the draw
// does not qualify. The box lands exactly where the block spans would put it.
bool drawEnlarged(Image::Impl& target, Image::Impl& source, const GeoM& m, const TexelBox& box) {
    const double kx = std::abs(m.a), ky = std::abs(m.d);
    if (kx != std::floor(kx) || ky != std::floor(ky) || (kx == 1 && ky == 1) ||
        kx > largestEnlargement || ky > largestEnlargement) {
        return false;
    }
    const long long scaleX = static_cast<long long>(kx), scaleY = static_cast<long long>(ky);
    const long long width = scaleX * (box.x1 - box.x0), height = scaleY * (box.y1 - box.y0);
    if (width * height > largestEnlargedPixels) {
        return false;
    }
    const PixelRange columns = CoveredPixels({m.a, m.tx, source.width});
    const PixelRange rows = CoveredPixels({m.d, m.ty, source.height});
    const long long left = columns.begin + scaleX * (m.a < 0 ? source.width - box.x1 : box.x0);
    const long long top = rows.begin + scaleY * (m.d < 0 ? source.height - box.y1 : box.y0);
    const long long x0 = std::max(left, 0LL), x1 = std::min(left + width, 1LL * target.width);
    const long long y0 = std::max(top, 0LL), y1 = std::min(top + height, 1LL * target.height);
    if (x0 >= x1 || y0 >= y1) {
        return true;
    }
    SDL_Texture* texture = source.EnlargedTexture(static_cast<int>(scaleX),
                                                  static_cast<int>(scaleY), m.a < 0, m.d < 0);
    if (texture == nullptr) {
        return false;
    }
    const SDL_Rect from{static_cast<int>(x0 - left), static_cast<int>(y0 - top),
                        static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    if (source.enlarged.picture->opaqueRects.empty()) {
        const SDL_Rect to{static_cast<int>(x0), static_cast<int>(y0), from.w, from.h};
        SDL_RenderCopy(detail::CurrentRenderer(), texture, &from, &to);
        return true;
    }
    for (const SDL_Rect& rect : source.enlarged.picture->opaqueRects) {
        SDL_Rect part{};
        if (SDL_IntersectRect(&rect, &from, &part) == SDL_TRUE) {
            const SDL_Rect to{static_cast<int>(left + part.x), static_cast<int>(top + part.y),
                              part.w, part.h};
            SDL_RenderCopy(detail::CurrentRenderer(), texture, &part, &to);
        }
    }
    return true;
}

void drawAxisAligned(Image::Impl& target, Image::Impl& source, const GeoM& m) {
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
    if (source.holds == Image::Impl::Holds::Pixels && detail::SoftwareRenderer() &&
        drawEnlarged(target, source, m, box)) {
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
