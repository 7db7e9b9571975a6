/*
 * Lays out a grid with one row per animation and one column per frame, and the longest animation
 * sets the column count. Each frame is cropped to the window and enlarged by scale. It is then
 * laid over a cell whose lower part is painted as ground. The cell is placed at gap plus its
 * column or row times the cell size plus gap.
 */
#include "contact_sheet.h"

#include <algorithm>

#include "game/placed_box.h"

namespace assetgen {
namespace {

// The part of the frame the characters use, with room for a raised sword.
constexpr Bounds window{.left = 25, .top = 25, .right = 74, .bottom = 62};
constexpr int scale = 6;
constexpr int gap = 6;
constexpr Rgba paper{88, 96, 112, 255};
constexpr Rgba cell{120, 130, 146, 255};
constexpr Rgba groundLine{70, 76, 90, 255};

Canvas cellOf(const Canvas& frame) {
    Canvas out = Enlarged(Crop(frame, window), scale);
    Canvas framed(out.width, out.height, cell);
    for (int x = 0; x < framed.width; ++x) {
        // With window.top at 25, the ground starts (feetRow + 1 - 25) * 6 pixels down the cell, on
        // the row just below game::feetRow.
        for (int y = (game::feetRow + 1 - window.top) * scale; y < framed.height; ++y) {
            framed.Set(x, y, groundLine);
        }
    }
    Overlay(framed, out, 0, 0);
    return framed;
}

}  // namespace

Canvas ContactSheet(std::span<const Animation> animations) {
    const int cellWidth = window.Width() * scale;
    const int cellHeight = window.Height() * scale;
    size_t columns = 1;
    for (const Animation& animation : animations) {
        columns = std::max(columns, animation.frames.size());
    }
    const int width = static_cast<int>(columns) * (cellWidth + gap) + gap;
    const int height = static_cast<int>(animations.size()) * (cellHeight + gap) + gap;
    Canvas sheet(width, height, paper);
    for (size_t row = 0; row < animations.size(); ++row) {
        const auto& frames = animations[row].frames;
        for (size_t column = 0; column < frames.size(); ++column) {
            Overlay(sheet, cellOf(frames[column]),
                    gap + static_cast<int>(column) * (cellWidth + gap),
                    gap + static_cast<int>(row) * (cellHeight + gap));
        }
    }
    return sheet;
}

}  // namespace assetgen
