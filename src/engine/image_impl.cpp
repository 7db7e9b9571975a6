// What an image holds and where: its colour, its pixels, its render target, and the textures made
// from its pixels (as is, pre-mirrored, pre-enlarged), each made when a draw first needs it.
#include "engine/image_impl.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include "engine/pixel_layout.h"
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

// Uploads RGBA32 pixels into a texture of the same size and format.
void upload(SDL_Texture* texture, const uint8_t* rgba, int width) {
    if (SDL_UpdateTexture(texture, nullptr, rgba, width * BytesPerPixel) != 0) {
        detail::ReportRenderError("Cannot upload an image");
    }
}

// An image too large to hold is left as it was, and drawing on it does nothing.
bool noRoomFor(Image::Impl& image) {
    image.pixels = {};
    SDL_SetError("no memory for %dx%d pixels", image.width, image.height);
    detail::ReportRenderError("Cannot draw on an image");
    return false;
}

std::vector<uint8_t> rgbaFrom(const std::vector<uint8_t>& pixels, Uint32 format) {
    const detail::PixelLayout layout(format);
    std::vector<uint8_t> rgba(pixels.size());
    for (size_t at = 0; at + BytesPerPixel <= pixels.size(); at += BytesPerPixel) {
        const Color c = layout.Unpack(detail::LoadPixel(pixels.data() + at));
        rgba[at] = c.r;
        rgba[at + 1] = c.g;
        rgba[at + 2] = c.b;
        rgba[at + 3] = c.a;
    }
    return rgba;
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

// Scans alpha a row at a time with whole-texel loads, in a form the compiler vectorises: every
// frame advance of every character makes a new picture whose visible box is needed at once.
TexelBox visibleTexels(const std::vector<uint8_t>& pixels, int width, int height) {
    TexelBox box{width, height, 0, 0, true};
    const auto alphaAt = [&](const uint8_t* row, int x) { return row[x * BytesPerPixel + 3]; };
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels.data() + static_cast<size_t>(y) * width * BytesPerPixel;
        uint32_t any = 0, all = 0xff, partly = 0;
        for (int x = 0; x < width; ++x) {
            uint32_t texel = 0;
            std::memcpy(&texel, row + static_cast<size_t>(x) * BytesPerPixel, sizeof texel);
            const uint32_t alpha = SDL_SwapLE32(texel) >> 24;  // R, G, B, A in memory
            any |= alpha;
            all &= alpha;
            partly |= static_cast<uint32_t>(((alpha - 1) & 0xff) < 254);
        }
        box.opaque = box.opaque && all == 0xff;
        box.partlyTransparent = box.partlyTransparent || partly != 0;
        if (any == 0) {
            continue;
        }
        int first = 0, last = width - 1;
        while (alphaAt(row, first) == 0) {
            ++first;
        }
        while (alphaAt(row, last) == 0) {
            --last;
        }
        box.x0 = std::min(box.x0, first);
        box.x1 = std::max(box.x1, last + 1);
        box.y0 = std::min(box.y0, y);
        box.y1 = y + 1;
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
    } else {
        upload(texture, RgbaPixels().data(), width);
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
    // Only transformed draws ask for a colour's texture; pixels serve as well.
    RgbaPixels();
    const int index = (mirrorX ? 1 : 0) | (mirrorY ? 2 : 0);
    if (uploads[index] == nullptr) {
        SDL_Texture* texture = newTexture(SDL_TEXTUREACCESS_STATIC, width, height);
        if (texture == nullptr) {
            return nullptr;
        }
        const std::vector<uint8_t> shown =
            index == 0 ? std::vector<uint8_t>{} : mirrored(pixels, width, height, mirrorX, mirrorY);
        upload(texture, index == 0 ? pixels.data() : shown.data(), width);
        // Blending an opaque picture gives the very same pixels as copying it.
        if (VisibleBox().opaque) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        }
        uploads[index] = texture;
    }
    preMirroredX = mirrorX;
    preMirroredY = mirrorY;
    return uploads[index];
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
        visibleBox = visibleTexels(RgbaPixels(), width, height);
    }
    return *visibleBox;
}

bool Image::Impl::CpuTarget() {
    try {
        if (holds == Holds::Colour) {
            const Uint32 layout =
                isScreen ? detail::ScreenFormat() : Uint32{SDL_PIXELFORMAT_RGBA32};
            pixels.resize(static_cast<size_t>(width) * height * BytesPerPixel);
            format = layout;
            detail::FillPixels(pixels.data(), width, height,
                               detail::PixelLayout(format).Pack(colour));
            holds = Holds::Pixels;
        } else if (holds == Holds::Texture) {
            pixels = CurrentPixels();
            format = SDL_PIXELFORMAT_RGBA32;
            holds = Holds::Pixels;
        }
    } catch (const std::bad_alloc&) {
        return noRoomFor(*this);
    } catch (const std::length_error&) {
        return noRoomFor(*this);
    }
    DropTextures();
    visibleBox.reset();
    return true;
}

const std::vector<uint8_t>& Image::Impl::RgbaPixels() {
    return PixelsIn(SDL_PIXELFORMAT_RGBA32);
}

const std::vector<uint8_t>& Image::Impl::PixelsIn(Uint32 layout) {
    if (holds != Holds::Pixels) {
        pixels = CurrentPixels();
        format = SDL_PIXELFORMAT_RGBA32;
        holds = Holds::Pixels;
        DropTextures();
    }
    if (format != layout) {
        const detail::PixelLayout from(format), to(layout);
        for (size_t at = 0; at + BytesPerPixel <= pixels.size(); at += BytesPerPixel) {
            detail::StorePixel(&pixels[at], to.Pack(from.Unpack(detail::LoadPixel(&pixels[at]))));
        }
        format = layout;
    }
    return pixels;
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
            return format == SDL_PIXELFORMAT_RGBA32 ? pixels : rgbaFrom(pixels, format);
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
