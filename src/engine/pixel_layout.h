// Where R, G, B and A sit in a 32-bit pixel of one of the layouts images are kept in (RGBA32 for
// pictures, the window's own for the screen), and source-over blending of straight alpha in it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "engine/image.h"

namespace engine::detail {

class PixelLayout {
  public:
    // A 32-bit format with 8-bit channels; without an alpha channel its pixels read as opaque.
    explicit PixelLayout(Uint32 format) {
        int bits = 0;
        Uint32 r = 0, g = 0, b = 0, a = 0;
        SDL_PixelFormatEnumToMasks(format, &bits, &r, &g, &b, &a);
        redShift_ = shiftOf(r);
        greenShift_ = shiftOf(g);
        blueShift_ = shiftOf(b);
        alphaShift_ = shiftOf(a);
        hasAlpha_ = a != 0;
    }

    uint32_t Pack(Color c) const {
        return uint32_t{c.r} << redShift_ | uint32_t{c.g} << greenShift_ |
               uint32_t{c.b} << blueShift_ | (hasAlpha_ ? uint32_t{c.a} << alphaShift_ : 0);
    }

    Color Unpack(uint32_t pixel) const {
        return {channel(pixel, redShift_), channel(pixel, greenShift_), channel(pixel, blueShift_),
                hasAlpha_ ? channel(pixel, alphaShift_) : uint8_t{255}};
    }

    // `source` over the pixel, rounded to the nearest step.
    uint32_t Blend(uint32_t pixel, Color source) const {
        const Color under = Unpack(pixel);
        const unsigned a = source.a, rest = 255 - a;
        const auto mix = [&](unsigned s, unsigned d) {
            return static_cast<uint8_t>((s * a + d * rest + 127) / 255);
        };
        return Pack({mix(source.r, under.r), mix(source.g, under.g), mix(source.b, under.b),
                     static_cast<uint8_t>(a + (under.a * rest + 127) / 255)});
    }

  private:
    static int shiftOf(Uint32 mask) {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0) {
            mask >>= 1;
            ++shift;
        }
        return shift;
    }
    static uint8_t channel(uint32_t pixel, int shift) {
        return static_cast<uint8_t>(pixel >> shift);
    }

    int redShift_ = 0, greenShift_ = 0, blueShift_ = 0, alphaShift_ = 0;
    bool hasAlpha_ = true;
};

inline uint32_t LoadPixel(const uint8_t* at) {
    uint32_t pixel = 0;
    std::memcpy(&pixel, at, sizeof pixel);
    return pixel;
}

inline void StorePixel(uint8_t* at, uint32_t pixel) {
    std::memcpy(at, &pixel, sizeof pixel);
}

// Sets every pixel of a width x height buffer: the first row pixel by pixel, the others copied.
inline void FillPixels(uint8_t* pixels, int width, int height, uint32_t pixel) {
    const size_t rowBytes = static_cast<size_t>(width) * sizeof pixel;
    for (int x = 0; x < width; ++x) {
        StorePixel(pixels + static_cast<size_t>(x) * sizeof pixel, pixel);
    }
    for (int y = 1; y < height; ++y) {
        std::memcpy(pixels + static_cast<size_t>(y) * rowBytes, pixels, rowBytes);
    }
}

// The texel at `at` of an RGBA32 picture.
inline Color TexelAt(const uint8_t* at) {
    return {at[0], at[1], at[2], at[3]};
}

}  // namespace engine::detail
