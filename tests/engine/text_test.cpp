// Text on pixels: glyphs land in their cells, 11 rows above the baseline and 2 below, 7 pixels
// apart, and nothing around the strokes changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/font_data.h"
#include "engine/game_loop.h"
#include "engine/picture.h"
#include "engine/text.h"

namespace {

using engine::Color;
using engine::Image;

constexpr int width = 120;
constexpr int height = 50;
constexpr Color paper = {10, 20, 30, 255};
constexpr Color ink = {255, 255, 255, 255};

class TextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        target = Image::Blank(width, height);
        target->Fill(paper);
    }

    bool inked(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        EXPECT_TRUE((p[0] == paper.r && p[1] == paper.g && p[2] == paper.b) ||
                    (p[0] == ink.r && p[1] == ink.g && p[2] == ink.b))
            << "pixel " << x << "," << y << " is neither paper nor ink";
        return p[0] == ink.r;
    }

    // The glyph drawn with its cell's top-left corner at (left, top), as rows of '#' and '.'.
    std::vector<std::string> cellAt(int left, int top) const {
        std::vector<std::string> rows;
        for (int y = top; y < top + 13; ++y) {
            std::string row;
            for (int x = left; x < left + 6; ++x) {
                row += inked(x, y) ? '#' : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }

    void draw(std::string_view text, int x, int y) {
        engine::DrawText(*target, text, x, y, ink);
        pixels = target->ReadPixels();
    }

    std::unique_ptr<Image> target;
    std::vector<uint8_t> pixels;
};

// The letter A of the 7x13 font, written out by hand.
const std::vector<std::string> letterA = {
    "......", "......", "..##..", ".#..#.", "#....#", "#....#", "#....#",
    "######", "#....#", "#....#", "#....#", "......", "......",
};

TEST_F(TextTest, GlyphsSitOnTheBaselineInTheirCells) {
    draw("ApA", 20, 30);
    // Rows 19..31 for a baseline at 30; the first cell spans columns 20..25.
    EXPECT_EQ(cellAt(20, 19), letterA);
    EXPECT_EQ(cellAt(34, 19), letterA);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inCell = y >= 19 && y <= 31 && x >= 20 && x < 20 + 3 * 7 &&
                                (x - 20) % 7 < engine::GlyphCellWidth;
            if (!inCell) {
                ASSERT_FALSE(inked(x, y)) << "ink outside the glyph cells at " << x << "," << y;
            }
        }
    }
    // The descender of p reaches the bottom row of the cell, one row below the baseline.
    EXPECT_TRUE(inked(27, 31));
    EXPECT_TRUE(inked(27, 29));
}

TEST_F(TextTest, CharactersOutsidePrintableAsciiGetTheReplacementGlyph) {
    // "é" (two bytes of UTF-8), a tab, a stray continuation byte: one replacement glyph each.
    draw(
        "\xC3\xA9\t\x80"
        "A",
        5, 20);
    const auto& replacement = engine::Glyph(0xFFFD);
    std::vector<std::string> expected;
    for (int row = 0; row < 13; ++row) {
        std::string line;
        for (int column = 0; column < 6; ++column) {
            line += engine::GlyphCovers(replacement, column, row) ? '#' : '.';
        }
        expected.push_back(line);
    }
    ASSERT_NE(expected, letterA);
    EXPECT_EQ(cellAt(5, 9), expected);
    EXPECT_EQ(cellAt(12, 9), expected);
    EXPECT_EQ(cellAt(19, 9), expected);
    EXPECT_EQ(cellAt(26, 9), letterA);
    EXPECT_EQ(&engine::Glyph(U'\x7F'), &replacement);
    EXPECT_EQ(&engine::Glyph(U'\x1F'), &replacement);
    EXPECT_NE(&engine::Glyph(U'~'), &replacement);
}

// The width counts characters as drawn, not bytes: a two-byte letter and a stray byte are one each.
TEST(TextWidth, IsTheAdvanceOfEveryGlyphDrawn) {
    const std::pair<std::string, int> cases[] = {
        {"", 0}, {"A", 7}, {"frame 16.7 ms", 91}, {"\xC3\xA9\t\x80\x41", 28}, {"\xE2\x82", 14}};
    for (const auto& [text, width] : cases) {
        EXPECT_EQ(engine::TextWidth(text), width) << text;
    }
}

TEST_F(TextTest, TextCutByTheImageEdgesDrawsWhatFits) {
    draw("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", -3, 5);  // also cut at the top
    // Column 4..9 holds the second A, cut above row 0: its rows 6..12 show in rows 0..6.
    for (int row = 6; row < 13; ++row) {
        for (int column = 0; column < 6; ++column) {
            EXPECT_EQ(inked(4 + column, row - 6), letterA[row][column] == '#');
        }
    }
    draw("A", 115, 49);  // cut at the right and the bottom
    EXPECT_TRUE(inked(115, 49 - 11 + 10));
}

// The inked pixels of an RGBA picture, as rows of '#' and '.', cropped to the box of the ink.
struct Ink {
    int left = 0, top = 0;
    std::vector<std::string> rows;
};

Ink inkOf(const std::vector<uint8_t>& rgba, int width, int height) {
    const auto inkedAt = [&](int x, int y) {
        return rgba[(static_cast<size_t>(y) * width + x) * 4] == ink.r;
    };
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (inkedAt(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    Ink found{left, top, {}};
    for (int y = top; y <= bottom; ++y) {
        std::string row;
        for (int x = left; x <= right; ++x) {
            row += inkedAt(x, y) ? '#' : '.';
        }
        found.rows.push_back(row);
    }
    return found;
}

// The text as the font draws it at the image's own resolution, each font pixel `scale` x `scale`.
std::vector<std::string> fontDrawn(std::string_view text, int scale) {
    const int width = engine::TextWidth(text), height = engine::GlyphCellHeight;
    auto native = Image::Blank(width, height);
    native->Fill(paper);
    engine::DrawText(*native, text, 0, engine::GlyphAscent, ink);
    auto scaled = Image::Blank(width * scale, height * scale);
    engine::GeoM enlarged;
    enlarged.Scale(scale, scale);
    scaled->DrawImage(*native, enlarged);
    return inkOf(scaled->ReadPixels(), width * scale, height * scale).rows;
}

// A screen laid out at 1536 x 1024 and held at a window's own pixels gets every text whole, at a
// whole number of pixels per font pixel (one at least), inside the picture where it was inside the
// screen, its box about where the scaled screen puts it; at its own size exactly where asked.
TEST(TextOnAScreenOfAnotherResolution, EveryGlyphIsWholeAndTheTextStaysInPlace) {
    constexpr int screenWidth = 1536, screenHeight = 1024;
    const struct {
        int width, height, fontScale;
    } pictures[] = {
        {1536, 1024, 1},  // full size
        {1092, 728, 1},   // a 1366 x 768 laptop
        {1041, 694, 1},   // 1280 x 720
        {825, 550, 1},    // 1024 x 600
        {420, 280, 1},    // as small as the longest text allows
        {3072, 2048, 2},  // high DPI
    };
    const struct {
        std::string_view text;
        int x, y;
    } texts[] = {
        {"Orcs Killed: 5", 20, 30},
        {"Health: 100%", 618, 954},
        {"Space, Enter or Start to play again, Esc to quit", 600, 612},
        {"Sound off", 1536 - 20 - 63, 30},
        {"jg", 0, 11},                  // in the corner, its descenders on the last rows
        {"Wide", 1536 - 28, 1024 - 2},  // in the other one
    };
    const auto inkOnScreen = [](Image& screen, std::string_view text, int x, int y) {
        screen.Fill(paper);
        engine::DrawText(screen, text, x, y, ink);
        const auto& picture = engine::detail::ImageAccess::PictureOf(screen);
        return inkOf(screen.ReadPixels(), picture.Width(), picture.Height());
    };
    for (const auto& t : texts) {
        auto plain = Image::Blank(screenWidth, screenHeight);
        const Ink native = inkOnScreen(*plain, t.text, t.x, t.y);
        for (const auto& size : pictures) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " " +
                         std::string(t.text));
            Image screen(std::make_unique<engine::detail::Picture>(size.width, size.height),
                         screenWidth, screenHeight);
            ASSERT_EQ(screen.Width(), screenWidth);
            const Ink drawn = inkOnScreen(screen, t.text, t.x, t.y);
            EXPECT_EQ(drawn.rows, fontDrawn(t.text, size.fontScale));
            const double across = static_cast<double>(size.width) / screenWidth;
            const double down = static_cast<double>(size.height) / screenHeight;
            // The box grows or shrinks by the difference of scales over its length; the ink
            // inside its first cell moves by as much over the cell.
            const double grownAcross = std::abs(size.fontScale - across) *
                                       (engine::TextWidth(t.text) + engine::GlyphCellWidth);
            const double grownDown =
                std::abs(size.fontScale - down) * (2 * engine::GlyphCellHeight);
            EXPECT_NEAR(drawn.left, native.left * across, grownAcross + 1);
            EXPECT_NEAR(drawn.top, native.top * down, grownDown + 1);
            if (size.width == screenWidth) {
                EXPECT_EQ(drawn.left, native.left);
                EXPECT_EQ(drawn.top, native.top);
            }
        }
    }
}

// On a recording picture (a still picture's digest) a text counts by what it would draw: the same
// text at the same place in the same colour gives the same digest, and a change of any letter,
// even past the eighth, of its place or of its colour gives another; a text wholly below the
// picture counts as nothing drawn, as an empty one does.
TEST(TextOnARecordingPicture, CountsByWhatItWouldDraw) {
    const auto digestOf = [](std::string_view text, int x, int y, Color color) {
        Image recorder(std::make_unique<engine::detail::Picture>(
                           engine::detail::Picture::Recording{width, height}),
                       width, height);
        engine::DrawText(recorder, text, x, y, color);
        return engine::detail::ImageAccess::PictureOf(recorder).Digest();
    };
    const uint64_t paused = digestOf("Paused, P to play on", 10, 20, ink);
    EXPECT_EQ(digestOf("Paused, P to play on", 10, 20, ink), paused);
    const struct {
        std::string_view text;
        int x, y;
        Color color;
    } others[] = {
        {"Paused, P to play no", 10, 20, ink},  {"Paused,", 10, 20, ink},
        {"Paused, P to play on", 11, 20, ink},  {"Paused, P to play on", 10, 21, ink},
        {"Paused, P to play on", 10, 20, paper},
    };
    for (const auto& other : others) {
        EXPECT_NE(digestOf(other.text, other.x, other.y, other.color), paused) << other.text;
    }
    EXPECT_EQ(digestOf("Below", 10, height + 20, ink), digestOf("", 10, 20, ink));
}

}  // namespace
