// What an Image holds: a single colour, a CPU copy of its pixels, or a render-target texture,
// whichever its history made cheapest. Pixels become textures on the renderer in use only when
// drawn, so images can be made before any window exists.
#pragma once

#include <SDL.h>

#include <array>
#include <optional>
#include <vector>

#include "engine/enlarged_cache.h"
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
    // The visible texels enlarged (and mirrored) on the CPU, for renderers whose enlarging blend
    // is slow: blending an enlarged picture unscaled is an order of magnitude faster there.
    SDL_Texture* EnlargedTexture(int scaleX, int scaleY, bool mirrorX, bool mirrorY);
    // Makes the enlarged copy anew (EnlargedTexture looks for one first).
    detail::SharedEnlargement Enlarge(int scaleX, int scaleY, bool mirrorX, bool mirrorY);
    // The texels that are not fully transparent.
    TexelBox VisibleBox();
    std::vector<uint8_t> CurrentPixels();
    // Moves the pixels into CPU memory and drops every texture (the renderer is about to change).
    void LeaveRenderer();
    void DropTextures();

    int width, height;
    bool isScreen = false;  // the run loop's screen: its render target takes ScreenFormat()
    Holds holds = Holds::Colour;
    Color colour{};
    std::vector<uint8_t> pixels;
    std::optional<TexelBox> visibleBox;
    SDL_Texture* target = nullptr;
    std::array<SDL_Texture*, 4> uploads{};  // as is, mirrored left-right, upside down, both
    struct Enlarged {
        detail::SharedEnlargement picture;  // shared with other images of the same pixels
        int scaleX = 0, scaleY = 0;
        bool mirrorX = false, mirrorY = false;
    } enlarged;

    // The list of live images (render_context.cpp).
    Impl* previous = nullptr;
    Impl* next = nullptr;
};

}  // namespace engine
