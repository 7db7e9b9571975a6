/*
 * Draws every frame of a sprite file into one RGBA picture. SheetRows groups frame indices into
 * labelled rows. layOut then measures those rows: each line of a row holds at most framesPerLine
 * cells so it stays near 2048 pixels wide, and a sheet over the pixel limit is refused before any
 * memory is taken. Sheet walks the rows in the same order and with the same arithmetic, so its
 * drawing lands inside the size layOut computed. It decodes each frame as it draws it, and one
 * decoding error fails the whole sheet.
 */
#include "sheet.h"

#include <algorithm>
#include <array>

#include "common/format.h"
#include "engine/font_data.h"
#include "frame_runs.h"

namespace spriteinfo {
namespace {

using Rgb = std::array<uint8_t, 3>;

constexpr int margin = 8;
// The label takes a glyph cell's height plus 3 pixels of space above the strip.
constexpr int labelHeight = engine::GlyphCellHeight + 3;
constexpr int rowGap = 10;
constexpr int checkerSquare = 8;
constexpr int maxLineWidth = 2048;
constexpr Rgb ink = {24, 24, 32};
constexpr Rgb separator = {128, 128, 140};
constexpr Rgb checkerLight = {244, 244, 244};
constexpr Rgb checkerDark = {214, 214, 214};
// 2^26 is 67,108,864 pixels, which is 256 MiB at 4 bytes per pixel.
constexpr uint64_t maxSheetPixels = uint64_t{1} << 26;

// Each cell is framed by 1-pixel separator lines, and neighbouring cells share a line. A strip of
// n frames is therefore n*(cellWidth+1)+1 pixels wide; for example, 3 cells of width 32 give 100.
struct Layout {
    int cellWidth = 0;
    int cellHeight = 0;
    int framesPerLine = 1;  // a long row goes on below itself
    int width = 0;
    int height = 0;

    int Lines(const SheetRow& row) const {
        // This is a rounded-up division: 10 frames at 4 per line take 3 lines. A row with no
        // frames has 0 lines, so its strip is 1 pixel high.
        return (static_cast<int>(row.frames.size()) + framesPerLine - 1) / framesPerLine;
    }
    int StripWidth(int frames) const { return frames * (cellWidth + 1) + 1; }
    int StripHeight(const SheetRow& row) const { return Lines(row) * (cellHeight + 1) + 1; }
};

quell::Result<Layout> layOut(const aseprite::File& file, const std::vector<SheetRow>& rows,
                             int scale) {
    Layout layout{.cellWidth = file.Header.Width * scale, .cellHeight = file.Header.Height * scale};
    layout.framesPerLine = std::max(1, (maxLineWidth - 1) / (layout.cellWidth + 1));
    int64_t widest = 0;
    // Each row adds its own rowGap below it. Starting from minus one gap cancels the last row's
    // gap and leaves exactly a margin at the top and at the bottom.
    int64_t height = 2 * margin - rowGap;
    for (const SheetRow& row : rows) {
        // Text draws one glyph per byte, so the label's width is its byte count times the advance.
        const int64_t label = static_cast<int64_t>(row.label.size()) * engine::GlyphAdvance;
        const int longestLine = std::min(static_cast<int>(row.frames.size()), layout.framesPerLine);
        widest = std::max({widest, label, int64_t{layout.StripWidth(longestLine)}});
        height += labelHeight + layout.StripHeight(row) + rowGap;
    }
    const int64_t width = 2 * margin + widest;
    // The product is taken in 64 bits so it cannot wrap. Once it passes this limit, each side fits
    // an int for the casts below.
    if (uint64_t(width) * uint64_t(height) > maxSheetPixels) {
        return quell::Fail(quell::Format(
            "a sheet of %lldx%lld pixels is too large (at most %llu pixels); try a smaller --scale",
            static_cast<long long>(width), static_cast<long long>(height),
            static_cast<unsigned long long>(maxSheetPixels)));
    }
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    return layout;
}

// Put indexes the buffer directly, so every drawing call must stay inside the width and height of
// the layout the canvas was built from.
class SheetCanvas {
  public:
    // Starts as opaque white paper.
    explicit SheetCanvas(const Layout& layout)
        : picture_{layout.width, layout.height,
                   std::vector<uint8_t>(size_t(layout.width) * layout.height * 4, 255)} {}

    void Put(int x, int y, Rgb colour) {
        // For example, x 2, y 1 on a picture 10 wide is pixel 12, which starts at byte 48.
        uint8_t* p = &picture_.Pixels[(size_t(y) * picture_.Width + x) * 4];
        std::copy(colour.begin(), colour.end(), p);
        // Alpha is forced to 255 so the whole sheet stays opaque.
        p[3] = 255;
    }

    void Fill(int x, int y, int width, int height, Rgb colour) {
        for (int row = y; row < y + height; ++row) {
            for (int column = x; column < x + width; ++column) {
                Put(column, row, colour);
            }
        }
    }

    // Text from the top of its glyph cells; bytes outside printable ASCII get the font's
    // replacement glyph.
    void Text(int x, int top, const std::string& text) {
        for (char ch : text) {
            // The cast keeps bytes above 127 positive, so they select a glyph by their unsigned
            // value.
            const engine::GlyphRows& glyph = engine::Glyph(static_cast<uint8_t>(ch));
            for (int row = 0; row < engine::GlyphCellHeight; ++row) {
                for (int column = 0; column < engine::GlyphCellWidth; ++column) {
                    if (engine::GlyphCovers(glyph, column, row)) {
                        Put(x + column, top + row, ink);
                    }
                }
            }
            x += engine::GlyphAdvance;
        }
    }

    // The frame enlarged by `scale`, blended over a checkerboard (straight alpha).
    void Frame(int x, int y, const aseprite::Picture& frame, int scale) {
        for (int row = 0; row < frame.Height * scale; ++row) {
            for (int column = 0; column < frame.Width * scale; ++column) {
                // The checker follows output pixels, not source pixels, so its squares are 8
                // pixels at any scale.
                const bool dark = ((column / checkerSquare) + (row / checkerSquare)) % 2 == 1;
                const Rgb ground = dark ? checkerDark : checkerLight;
                const uint8_t* source =
                    &frame.Pixels[(size_t(row / scale) * frame.Width + column / scale) * 4];
                Rgb blended;
                for (int c = 0; c < 3; ++c) {
                    blended[c] = static_cast<uint8_t>(
                        (source[c] * source[3] + ground[c] * (255 - source[3]) + 127) / 255);
                }
                Put(x + column, y + row, blended);
            }
        }
    }

    // The picture is moved out, so the canvas must not be drawn on after this call.
    aseprite::Picture Take() { return std::move(picture_); }

  private:
    aseprite::Picture picture_;
};

}  // namespace

std::vector<SheetRow> SheetRows(const aseprite::File& file) {
    const int frameCount = static_cast<int>(file.Frames.size());
    // A frame in several tags appears in each of those rows. The `tagged` marks only decide which
    // frames go to the final untagged row.
    std::vector<bool> tagged(file.Frames.size(), false);
    std::vector<SheetRow> rows;
    for (const aseprite::Tag& tag : file.Tags) {
        // The name is appended as bytes, since it may hold anything, a NUL included.
        SheetRow row{.label = tag.Name + quell::Format(" %u-%u", tag.FromFrame, tag.ToFrame)};
        // The loop stops at the file's last frame. A tag whose range runs backwards still gets a
        // row, with its label and no frames.
        for (int i = tag.FromFrame; i <= tag.ToFrame && i < frameCount; ++i) {
            row.frames.push_back(i);
            tagged[i] = true;
        }
        rows.push_back(std::move(row));
    }
    SheetRow untagged;
    for (int i = 0; i < frameCount; ++i) {
        if (!tagged[i]) {
            untagged.frames.push_back(i);
        }
    }
    // The untagged row exists only when some frame lies outside every tag.
    if (!untagged.frames.empty()) {
        untagged.label = "untagged ";
        untagged.label += FrameRuns(untagged.frames);
        rows.push_back(std::move(untagged));
    }
    return rows;
}

int AutoSheetScale(int spriteWidth, int spriteHeight) {
    // Including 1 in the max keeps zero or negative sizes from dividing by zero. For example, 16
    // pixels gives 16, clamped to 4; 100 gives 2; 300 gives 0, raised to 1.
    const int longest = std::max({spriteWidth, spriteHeight, 1});
    return std::clamp(256 / longest, 1, 4);
}

quell::Result<aseprite::Picture> Sheet(const aseprite::File& file, int scale) {
    if (file.Frames.empty()) {
        return quell::Fail("the file has no frames to show");
    }
    // Any scale other than 0 is used as given.
    if (scale == 0) {
        scale = AutoSheetScale(file.Header.Width, file.Header.Height);
    }
    const std::vector<SheetRow> rows = SheetRows(file);
    auto layout = layOut(file, rows, scale);
    if (!layout) {
        return quell::Fail(layout.error());
    }
    SheetCanvas canvas(*layout);
    int top = margin;
    for (const SheetRow& row : rows) {
        canvas.Text(margin, top, row.label);
        const int stripTop = top + labelHeight;
        for (size_t i = 0; i < row.frames.size(); ++i) {
            const int line = static_cast<int>(i) / layout->framesPerLine;
            const int column = static_cast<int>(i) % layout->framesPerLine;
            const int lineTop = stripTop + line * (layout->cellHeight + 1);
            if (column == 0) {
                // At the start of each line, a separator-coloured block is painted behind that
                // line's cells. Frames drawn one pixel inside it leave the lines between them.
                // Consecutive lines step by cellHeight+1 and so share a border row.
                const int count =
                    std::min(static_cast<int>(row.frames.size() - i), layout->framesPerLine);
                canvas.Fill(margin, lineTop, layout->StripWidth(count), layout->cellHeight + 2,
                            separator);
            }
            // Frames are decoded one at a time as they are drawn; the first failure abandons the
            // sheet.
            auto frame = file.GetFrameImage(row.frames[i]);
            if (!frame) {
                return quell::Fail(frame.error());
            }
            canvas.Frame(margin + 1 + column * (layout->cellWidth + 1), lineTop + 1, *frame, scale);
        }
        // This advances by the same amounts layOut added for the row, so the last row ends a
        // margin above the picture's bottom.
        top = stripTop + layout->StripHeight(row) + rowGap;
    }
    return canvas.Take();
}

}  // namespace spriteinfo
