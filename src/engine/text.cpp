// Text as filled rectangles, one per horizontal run of glyph pixels: no glyph pictures to keep,
// and the pixels between the glyph strokes stay untouched.
#include "engine/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/draw.h"
#include "engine/font_data.h"
#include "engine/picture.h"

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

// Where a text lands in its image's picture, and how many picture pixels a font pixel covers.
struct Placement {
    long long left = 0, top = 0;  // of the first glyph cell
    int fontScale = 1;
};

// One axis of a text's box [start, start + length) on an image `extent` long, held in a picture
// `pixelsPerUnit` times that: where the box starts in the picture, `fontScale` pixels a font
// pixel. Where the box grows or shrinks against the scaled picture, it grows about the point that
// lies as far across the box as the box's centre lies across the image: a text at the left edge
// keeps its left end, one at the right its right end, a centred one its centre, so a text inside
// the image stays inside the picture.
long long placeOnAxis(long long start, int length, int extent, double pixelsPerUnit, int fontScale,
                      int pictureExtent) {
    if (pixelsPerUnit == fontScale) {
        return start * fontScale;
    }
    const double across =
        std::clamp((static_cast<double>(start) + length / 2.0) / extent, 0.0, 1.0);
    const double scaledStart =
        pixelsPerUnit * static_cast<double>(start) + across * (pixelsPerUnit - fontScale) * length;
    const long long placed = std::llround(std::clamp(scaledStart, -1e15, 1e15));
    const long long drawnLength = 1LL * fontScale * length;
    if (start < 0 || start + length > extent || drawnLength > pictureExtent) {
        return placed;
    }
    return std::clamp(placed, 0LL, pictureExtent - drawnLength);
}

// At the image's own resolution the text is drawn where it is asked for, a pixel a font pixel. An
// image held at another resolution (the screen of a small window) gets its text drawn in its
// picture at the largest whole number of pixels a font pixel that its resolution allows, one at
// least, so that no glyph loses a row or a column to the scaling.
Placement placeText(const Image& target, std::string_view text, int x, int y) {
    const detail::Resolution resolution = detail::ImageAccess::ResolutionOf(target);
    const long long top = static_cast<long long>(y) - GlyphAscent;
    if (resolution.Native()) {
        return {x, top, 1};
    }
    const detail::Picture& picture = detail::ImageAccess::PictureOf(target);
    const int fontScale =
        std::max(1, static_cast<int>(std::floor(std::min(resolution.x, resolution.y))));
    return {
        placeOnAxis(x, TextWidth(text), target.Width(), resolution.x, fontScale, picture.Width()),
        placeOnAxis(top, GlyphCellHeight, target.Height(), resolution.y, fontScale,
                    picture.Height()),
        fontScale};
}

void addGlyphRuns(std::vector<detail::PixelRect>& runs, const GlyphRows& glyph, long long penX,
                  long long top, int scale) {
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
            runs.push_back({penX + start * scale, top + row * scale, penX + column * scale,
                            top + (row + 1) * scale});
        }
    }
}

// What a text would draw, mixed into a recording picture: its bytes, place and colour give its
// pixels, since the font never changes. Far cheaper than its glyph runs, and a still picture's
// texts are recorded again at every look the loop takes at it.
void recordText(detail::Picture& picture, std::string_view text, const Placement& at,
                Color color) {
    picture.Record({'T', detail::Pack(color), static_cast<uint64_t>(at.left),
                    static_cast<uint64_t>(at.top), static_cast<uint64_t>(at.fontScale),
                    text.size()});
    for (size_t start = 0; start < text.size(); start += sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + start, std::min(sizeof word, text.size() - start));
        picture.Record({word});
    }
}

}  // namespace

void DrawText(Image& target, std::string_view text, int x, int y, Color color) {
    if (color.a == 0 || text.empty()) {
        return;
    }
    detail::Picture& picture = detail::ImageAccess::PictureOf(target);
    const Placement at = placeText(target, text, x, y);
    if (at.top >= picture.Height() || at.top + GlyphCellHeight * at.fontScale <= 0) {
        return;
    }
    if (picture.Records()) {
        recordText(picture, text, at, color);
        return;
    }
    std::vector<detail::PixelRect> runs;
    long long penX = at.left;
    while (!text.empty() && penX < picture.Width()) {
        const char32_t character = nextCodePoint(text);
        if (penX + GlyphCellWidth * at.fontScale > 0) {
            addGlyphRuns(runs, Glyph(character), penX, at.top, at.fontScale);
        }
        penX += GlyphAdvance * at.fontScale;
    }
    for (const detail::PixelRect& run : runs) {
        detail::FillRect(picture, run, color);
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
