// What an image holds and where: its colour, its pixels, its render target, and the textures made
// from its pixels (as is, pre-mirrored, pre-enlarged), each made when a draw first needs it.
#include "engine/image_impl.h"

#include <algorithm>
#include <cstring>

#include "engine/render_context.h"

namespace engine {
namespace {

SDL_Texture* newTexture(SDL_TextureAccess access, int width, int height) {
    SDL_Texture* texture =
        SDL_CreateTexture(detail::CurrentRenderer(), SDL_PIXELFORMAT_RGBA32, access, width, height);
    if (texture == nullptr) {
        detail::ReportRenderError("Cannot create a texture");
        return nullptr;
    }
    // SDL leaves new textures unblended, and their sampling to a global hint.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

std::vector<uint8_t> mirrored(const std::vector<uint8_t>& pixels, int width, int height,
                              bool mirrorX, bool mirrorY) {
    std::vector<uint8_t> out(pixels.size());
    const size_t rowBytes = static_cast<size_t>(width) * BytesPerPixel;
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = pixels.data() + static_cast<size_t>(y) * rowBytes;
        uint8_t* to = out.data() + static_cast<size_t>(mirrorY ? height - 1 - y : y) * rowBytes;
        if (!mirrorX) {
            std::memcpy(to, from, rowBytes);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            std::memcpy(to + static_cast<size_t>(width - 1 - x) * BytesPerPixel,
                        from + static_cast<size_t>(x) * BytesPerPixel, BytesPerPixel);
        }
    }
    return out;
}

TexelBox visibleTexels(const std::vector<uint8_t>& pixels, int width, int height) {
    TexelBox box{width, height, 0, 0, true};
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels.data() + static_cast<size_t>(y) * width * BytesPerPixel;
        for (int x = 0; x < width; ++x) {
            const uint8_t alpha = row[x * BytesPerPixel + 3];
            box.opaque = box.opaque && alpha == 255;
            if (alpha != 0) {
                box.x0 = std::min(box.x0, x);
                box.x1 = std::max(box.x1, x + 1);
                box.y0 = std::min(box.y0, y);
                box.y1 = std::max(box.y1, y + 1);
            }
        }
    }
    return box;
}

}  // namespace

Image::Impl::Impl(int w, int h) : width(std::max(w, 1)), height(std::max(h, 1)) {
    detail::TrackImage(this);
}

Image::Impl::~Impl() {
    DropTextures();
    detail::UntrackImage(this);
}

void Image::Impl::DropTextures() {
    if (target != nullptr) {
        detail::ForgetTarget(target);
        SDL_DestroyTexture(target);
        target = nullptr;
    }
    for (SDL_Texture*& upload : uploads) {
        if (upload != nullptr) {
            SDL_DestroyTexture(upload);
            upload = nullptr;
        }
    }
    if (enlarged.texture != nullptr) {
        SDL_DestroyTexture(enlarged.texture);
        enlarged = {};
    }
}

SDL_Texture* Image::Impl::RenderTarget() {
    if (holds == Holds::Texture) {
        return target;
    }
    SDL_Texture* texture = newTexture(SDL_TEXTUREACCESS_TARGET, width, height);
    if (texture == nullptr) {
        return nullptr;
    }
    if (holds == Holds::Colour) {
        detail::SelectTarget(texture);
        SDL_Renderer* renderer = detail::CurrentRenderer();
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderClear(renderer);
    } else if (SDL_UpdateTexture(texture, nullptr, pixels.data(), width * BytesPerPixel) != 0) {
        detail::ReportRenderError("Cannot upload an image");
    }
    DropTextures();
    target = texture;
    holds = Holds::Texture;
    pixels = {};
    visibleBox.reset();
    return target;
}

SDL_Texture* Image::Impl::SourceTexture(bool mirrorX, bool mirrorY, bool& preMirroredX,
                                        bool& preMirroredY) {
    preMirroredX = preMirroredY = false;
    if (holds == Holds::Texture) {
        return target;
    }
    if (holds == Holds::Colour) {
        // Only transformed draws ask for a colour's texture; pixels serve as well.
        pixels = CurrentPixels();
        holds = Holds::Pixels;
    }
    const int index = (mirrorX ? 1 : 0) | (mirrorY ? 2 : 0);
    if (uploads[index] == nullptr) {
        SDL_Texture* texture = newTexture(SDL_TEXTUREACCESS_STATIC, width, height);
        if (texture == nullptr) {
            return nullptr;
        }
        const std::vector<uint8_t> shown =
            index == 0 ? std::vector<uint8_t>{} : mirrored(pixels, width, height, mirrorX, mirrorY);
        const uint8_t* data = index == 0 ? pixels.data() : shown.data();
        if (SDL_UpdateTexture(texture, nullptr, data, width * BytesPerPixel) != 0) {
            detail::ReportRenderError("Cannot upload an image");
        }
        // Blending an opaque picture gives the very same pixels as copying it, at several
        // times the cost in the software renderer (a whole-screen background, every frame).
        if (VisibleBox().opaque) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        }
        uploads[index] = texture;
    }
    preMirroredX = mirrorX;
    preMirroredY = mirrorY;
    return uploads[index];
}

SDL_Texture* Image::Impl::EnlargedTexture(int scaleX, int scaleY, bool mirrorX, bool mirrorY) {
    if (enlarged.texture != nullptr && enlarged.scaleX == scaleX && enlarged.scaleY == scaleY &&
        enlarged.mirrorX == mirrorX && enlarged.mirrorY == mirrorY) {
        return enlarged.texture;
    }
    if (enlarged.texture != nullptr) {
        SDL_DestroyTexture(enlarged.texture);
        enlarged = {};
    }
    const TexelBox box = VisibleBox();
    const int boxWidth = box.x1 - box.x0, boxHeight = box.y1 - box.y0;
    const int width = boxWidth * scaleX, height = boxHeight * scaleY;
    const size_t rowBytes = static_cast<size_t>(width) * BytesPerPixel;
    std::vector<uint8_t> out(rowBytes * height);
    for (int v = 0; v < boxHeight; ++v) {
        const int sourceRow = mirrorY ? box.y1 - 1 - v : box.y0 + v;
        uint8_t* firstRow = out.data() + static_cast<size_t>(v) * scaleY * rowBytes;
        for (int u = 0; u < boxWidth; ++u) {
            const int sourceColumn = mirrorX ? box.x1 - 1 - u : box.x0 + u;
            const uint8_t* texel =
                &pixels[(static_cast<size_t>(sourceRow) * this->width + sourceColumn) *
                        BytesPerPixel];
            for (int i = 0; i < scaleX; ++i) {
                std::memcpy(firstRow + (static_cast<size_t>(u) * scaleX + i) * BytesPerPixel, texel,
                            BytesPerPixel);
            }
        }
        for (int i = 1; i < scaleY; ++i) {
            std::memcpy(firstRow + i * rowBytes, firstRow, rowBytes);
        }
    }
    SDL_Texture* texture = newTexture(SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) {
        return nullptr;
    }
    if (SDL_UpdateTexture(texture, nullptr, out.data(), static_cast<int>(rowBytes)) != 0) {
        detail::ReportRenderError("Cannot upload an image");
    }
    if (box.opaque) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    }
    enlarged = {texture, scaleX, scaleY, mirrorX, mirrorY};
    return texture;
}

TexelBox Image::Impl::VisibleBox() {
    switch (holds) {
        case Holds::Colour:
            return colour.a == 0 ? TexelBox{} : TexelBox{0, 0, width, height};
        case Holds::Texture:
            return TexelBox{0, 0, width, height};
        case Holds::Pixels:
            break;
    }
    if (!visibleBox) {
        visibleBox = visibleTexels(pixels, width, height);
    }
    return *visibleBox;
}

std::vector<uint8_t> Image::Impl::CurrentPixels() {
    const size_t count = static_cast<size_t>(width) * height;
    switch (holds) {
        case Holds::Colour: {
            std::vector<uint8_t> out(count * BytesPerPixel);
            for (size_t i = 0; i < count; ++i) {
                std::memcpy(&out[i * BytesPerPixel], &colour, BytesPerPixel);
            }
            return out;
        }
        case Holds::Pixels:
            return pixels;
        case Holds::Texture:
            break;
    }
    std::vector<uint8_t> out(count * BytesPerPixel);
    detail::SelectTarget(target);
    if (SDL_RenderReadPixels(detail::CurrentRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32, out.data(),
                             width * BytesPerPixel) != 0) {
        detail::ReportRenderError("Cannot read an image's pixels");
    }
    return out;
}

void Image::Impl::LeaveRenderer() {
    if (holds == Holds::Texture) {
        pixels = CurrentPixels();
        holds = Holds::Pixels;
        visibleBox.reset();
    }
    DropTextures();
}

}  // namespace engine
