// The glyphs of the 7 x 13 fixed-width bitmap font, with no drawing and no SDL, so that tools can
// label pictures with the same letters as the game. Each glyph is 13 rows from the top of its cell
// (11 above the baseline, 2 below); each row is a 6-bit mask whose bit 5 is the leftmost column.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

inline constexpr int GlyphAdvance = 7;      // pixels from one character's pen position to the next
inline constexpr int GlyphCellWidth = 6;    // columns a glyph may cover, from the pen position
inline constexpr int GlyphCellHeight = 13;  // rows of a glyph cell
inline constexpr int GlyphAscent = 11;      // rows of the cell above the baseline

using GlyphRows = std::array<uint8_t, GlyphCellHeight>;

// The glyph of a character; anything outside U+0020..U+007E gets the replacement glyph.
const GlyphRows& Glyph(char32_t character);

// Whether the glyph covers column `column` (0..5) of row `row` (0..12).
inline bool GlyphCovers(const GlyphRows& glyph, int column, int row) {
    return (glyph[row] >> (GlyphCellWidth - 1 - column)) & 1;
}

}  // namespace engine
