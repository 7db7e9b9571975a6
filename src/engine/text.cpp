// Text as filled rectangles, one per horizontal run of glyph pixels: no glyph pictures to keep,
// and the pixels between the glyph strokes stay untouched.
#include "engine/text.h"

#include <vector>

#include "engine/draw.h"
#include "engine/font_data.h"

namespace engine {
namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

// One code point from the front of `text`; a malformed sequence gives the replacement character
// for its first byte alone, so that the rest of the text still lines up.
char32_t nextCodePoint(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        text.remove_prefix(1);
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    }
    if (length == 0 || text.size() < static_cast<size_t>(length)) {
        text.remove_prefix(1);
        return replacementCharacter;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            text.remove_prefix(1);
            return replacementCharacter;
        }
        value = (value << 6) | (next & 0x3F);
    }
    text.remove_prefix(length);
    return value;
}

void addGlyphRuns(std::vector<detail::PixelRect>& runs, const GlyphRows& glyph, long long penX,
                  long long top) {
    for (int row = 0; row < GlyphCellHeight; ++row) {
        int column = 0;
        while (column < GlyphCellWidth) {
            if (!GlyphCovers(glyph, column, row)) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < GlyphCellWidth && GlyphCovers(glyph, column, row)) {
                ++column;
            }
            runs.push_back({penX + start, top + row, penX + column, top + row + 1});
        }
    }
}

}  // namespace

void DrawText(Image& target, std::string_view text, int x, int y, Color color) {
    if (color.a == 0) {
        return;
    }
    const long long top = static_cast<long long>(y) - GlyphAscent;
    if (top >= target.Height() || top + GlyphCellHeight <= 0) {
        return;
    }
    std::vector<detail::PixelRect> runs;
    long long penX = x;
    while (!text.empty() && penX < target.Width()) {
        const char32_t character = nextCodePoint(text);
        if (penX + GlyphCellWidth > 0) {
            addGlyphRuns(runs, Glyph(character), penX, top);
        }
        penX += GlyphAdvance;
    }
    for (const detail::PixelRect& run : runs) {
        detail::FillRect(detail::ImageAccess::PictureOf(target), run, color);
    }
}

int TextWidth(std::string_view text) {
    int width = 0;
    while (!text.empty()) {
        (void)nextCodePoint(text);
        width += GlyphAdvance;
    }
    return width;
}

}  // namespace engine
