// The compressed cels of one frame, inflated and drawn by the game's own reader, each onto a
// transparent rectangle of its own: so the check can compose the frame another way and tell which
// cels lie on a canvas pixel. Raw, linked and tilemap cels are left out, as the game leaves them.
#pragma once

#include <cstdint>
#include <vector>

#include "aseprite/aseprite.h"

namespace spriteinfo {

struct FrameCel {
    int layer = 0;
    int16_t zIndex = 0;
    aseprite::DrawnArea area;     // the canvas pixels under the cel's rectangle
    std::vector<uint8_t> pixels;  // area.Width x area.Height pixels as the game writes them
    int64_t celWidth = 0;         // the stored cel's width: its pixels are numbered row by row
    int64_t firstPixel = 0;       // the number of the stored pixel at the area's top left
    int64_t pixelsWithData = 0;   // a cut-short stream leaves the pixels from here on unwritten

    // Whether drawing the cel writes canvas pixel (x, y).
    bool Writes(int x, int y) const;
    // The R, G, B, A bytes the cel writes at canvas pixel (x, y), one it writes.
    const uint8_t* At(int x, int y) const;
};

// The frame's cels in stored order, the order the game draws them in; those that would draw
// nothing (undecodable, empty, off the canvas) are left out.
std::vector<FrameCel> DecodeFrameCels(const aseprite::File& file, int frame);

}  // namespace spriteinfo
