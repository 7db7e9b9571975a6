// What an Image holds: a single colour, a CPU copy of its pixels, or a render-target texture,
// whichever its history made cheapest. Pixels become textures on the renderer in use only when
// drawn, so images can be made before any window exists.
#pragma once

#include <SDL.h>

#include <array>
#include <optional>
#include <vector>

#include "engine/image.h"

namespace engine {

inline constexpr int BytesPerPixel = 4;  // R, G, B, A

// A rectangle of texels [x0, x1) x [y0, y1).
struct TexelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool opaque = false;             // every texel of the image (not only of the box) has alpha 255
    bool partlyTransparent = false;  // some texel has an alpha strictly between 0 and 255
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

struct Image::Impl {
    enum class Holds { Colour, Pixels, Texture };

    Impl(int width, int height);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Makes the image a render target on the current renderer and returns that texture.
    SDL_Texture* RenderTarget();
    // A texture of the pixels, already mirrored when the uploaded copies allow; `mirrored` tells
    // which axes the texture shows mirrored.
    SDL_Texture* SourceTexture(bool mirrorX, bool mirrorY, bool& preMirroredX, bool& preMirroredY);
    // The texels that are not fully transparent.
    TexelBox VisibleBox();
    // Makes the image hold its pixels in memory, ready to be drawn onto on the CPU (a screen in
    // ScreenFormat()), and forgets everything made from its previous pixels; false (reported)
    // when there is no memory for them.
    bool CpuTarget();
    // The pixels as R, G, B, A bytes, held that way from now on.
    const std::vector<uint8_t>& RgbaPixels();
    // The pixels in `layout`, held that way from now on: converted in place, once, for an opaque
    // picture copied into the screen every frame (without a channel for it, alpha is lost).
    const std::vector<uint8_t>& PixelsIn(Uint32 layout);
    std::vector<uint8_t> CurrentPixels();
    // Moves the pixels into CPU memory and drops every texture (the renderer is about to change).
    void LeaveRenderer();
    void DropTextures();

    int width, height;
    bool isScreen =
        false;  // the run loop's screen: its pixels or render target take ScreenFormat()
    Holds holds = Holds::Colour;
    Color colour{};
    std::vector<uint8_t> pixels;
    Uint32 format =
        SDL_PIXELFORMAT_RGBA32;  // of `pixels`: RGBA32 but for a screen drawn on the CPU
    std::optional<TexelBox> visibleBox;
    SDL_Texture* target = nullptr;
    std::array<SDL_Texture*, 4> uploads{};  // as is, mirrored left-right, upside down, both

    // The list of live images (render_context.cpp).
    Impl* previous = nullptr;
    Impl* next = nullptr;
};

}  // namespace engine
