// The one pixel layout every image is kept in: a 32-bit value 0xAARRGGBB (SDL's ARGB8888), the
// layout of X11's and Windows' window pixels and the one GPUs take as is, so that showing a frame
// is a plain copy. Colour channels hold straight (not premultiplied) alpha.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/image.h"

namespace engine::detail {

using Pixel = uint32_t;
inline constexpr int BytesPerPixel = sizeof(Pixel);

constexpr Pixel Pack(Color c) {
    return Pixel{c.a} << 24 | Pixel{c.r} << 16 | Pixel{c.g} << 8 | Pixel{c.b};
}

constexpr Color Unpack(Pixel p) {
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
            static_cast<uint8_t>(p >> 24)};
}

constexpr uint8_t AlphaOf(Pixel p) {
    return static_cast<uint8_t>(p >> 24);
}

// `source` over `under`, each channel rounded to the nearest step.
constexpr Pixel Blend(Pixel under, Color source) {
    const Color below = Unpack(under);
    const unsigned a = source.a, rest = 255 - a;
    const auto mix = [&](unsigned s, unsigned d) {
        return static_cast<uint8_t>((s * a + d * rest + 127) / 255);
    };
    return Pack({mix(source.r, below.r), mix(source.g, below.g), mix(source.b, below.b),
                 static_cast<uint8_t>(a + (below.a * rest + 127) / 255)});
}

// Pixels live in byte buffers (so that a picture's RGBA bytes can become an image in place) and
// are read and written whole through these.
inline Pixel LoadPixel(const uint8_t* at) {
    Pixel pixel = 0;
    std::memcpy(&pixel, at, sizeof pixel);
    return pixel;
}

inline void StorePixel(uint8_t* at, Pixel pixel) {
    std::memcpy(at, &pixel, sizeof pixel);
}

}  // namespace engine::detail
