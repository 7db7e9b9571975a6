// Composing into a picture the caller keeps: after any sequence of frames the picture holds exactly
// what GetFrameImage gives for the last one, the area it reports holds every pixel drawn, a frame
// advance allocates nothing, and a bad call leaves the picture as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "allocation_probe.h"
#include "aseprite/aseprite.h"
#include "sprite_writer.h"

namespace sw = spritewriter;

namespace {

// Root for the asset and sample paths, taken from the QUELL_SOURCE_DIR build definition so the
// files are found wherever the tests run.
const std::filesystem::path sourceDir = QUELL_SOURCE_DIR;

// Bytes step by 7 from first and wrap at 256, so neighbouring pixels differ and a shifted or
// misplaced copy fails a comparison; first 40 gives 40, 47, 54 and so on.
sw::Bytes filled(size_t bytes, uint8_t first) {
    sw::Bytes out(bytes);
    for (size_t i = 0; i < bytes; ++i) {
        out[i] = static_cast<uint8_t>(first + i * 7);
    }
    return out;
}

// The pixel data is width*height*bytesPerPixel bytes seeded from x + y + 100, so cels whose x + y
// differ carry different bytes; cel(1, 1, 3, 2, 4) is 24 bytes starting at 102.
sw::Bytes cel(int16_t x, int16_t y, uint16_t width, uint16_t height, size_t bytesPerPixel,
              uint8_t opacity = 255) {
    return sw::CompressedCelChunk({.x = x,
                                   .y = y,
                                   .opacity = opacity,
                                   .width = width,
                                   .height = height,
                                   .pixels = filled(size_t{width} * height * bytesPerPixel,
                                                    static_cast<uint8_t>(x + y + 100))});
}

// Frames whose cels move, shrink, vanish, overlap, leave the canvas and run short of data.
sw::Bytes movingCels(uint16_t depth) {
    // Depths 32, 16 and 8 give 4, 2 and 1 bytes per pixel, which sizes every cel's data.
    const size_t bpp = depth / 8;
    sw::SpriteSpec sprite{.width = 6, .height = 5, .colorDepth = depth};
    // Five pixels of data for the 3x3 cel of frame 4, so that cel runs out after its fifth pixel.
    const sw::Bytes shortStream = sw::Deflate(filled(5 * bpp, 1));
    // Seven frames, indices 0 to 6: frame 1 starts past the left edge at half opacity, frame 2 is
    // empty, frame 3 fills the canvas and adds an opacity-0 cel reaching past the right edge,
    // frame 5's cels lie wholly off the canvas (x 10 on a width of 6, rows -9 to -8), and frame 6
    // has a linked cel and a one-pixel cel in the bottom-right corner.
    sprite.frames = {
        {.chunks = {cel(1, 1, 3, 2, bpp)}},
        {.chunks = {cel(-1, 3, 2, 4, bpp, 128)}},
        {.chunks = {}},
        {.chunks = {cel(0, 0, 6, 5, bpp), cel(4, 2, 4, 2, bpp, 0)}},
        {.chunks = {sw::CompressedCelChunk(
            {.x = 2, .y = 1, .width = 3, .height = 3, .stream = shortStream})}},
        {.chunks = {cel(10, 1, 2, 2, bpp), cel(2, -9, 2, 2, bpp)}},
        {.chunks = {sw::LinkedCelChunk(0, 0, 0, 0), cel(5, 4, 1, 1, bpp)}},
    };
    return sw::WriteSprite(sprite);
}

// Loading runs inside the test body, so a parse failure is reported by an assertion with its error
// text.
struct SpriteCase {
    std::string name;
    std::function<quell::Result<aseprite::File>()> load;
};

// Prints a parameter by its name in test output.
void PrintTo(const SpriteCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptPicture : public testing::TestWithParam<SpriteCase> {};

// Forwards, backwards, and a walk that repeats and skips frames, as animations and hurt states do.
std::vector<int64_t> frameSequence(int64_t frames) {
    // For 3 frames this gives 0 1 2, then 2 1 0, then 0 0 1, 2 2 1, 1 1 1 and so on, so the same
    // frame is composed twice in a row and frames are skipped; 0 frames gives an empty sequence,
    // as no loop body runs.
    std::vector<int64_t> sequence;
    for (int64_t i = 0; i < frames; ++i) {
        sequence.push_back(i);
    }
    for (int64_t i = frames - 1; i >= 0; --i) {
        sequence.push_back(i);
    }
    for (int64_t step = 0; step < 3 * frames; ++step) {
        sequence.push_back(step * 5 % frames);
        sequence.push_back(step * 5 % frames);
        sequence.push_back((step * 3 + 1) % frames);
    }
    return sequence;
}

// Every byte outside `area` is zero.
bool zeroOutside(const std::vector<uint8_t>& canvas, int width, const aseprite::DrawnArea& area) {
    // The canvas has 4 bytes per pixel, so byte i belongs to pixel i/4; with width 6, byte 29 is
    // pixel 7 at x 1, y 1. The area's right and bottom bounds are exclusive.
    for (size_t i = 0; i < canvas.size(); ++i) {
        const int x = static_cast<int>(i / 4 % width);
        const int y = static_cast<int>(i / 4 / width);
        const bool inside =
            x >= area.X && x < area.X + area.Width && y >= area.Y && y < area.Y + area.Height;
        if (!inside && canvas[i] != 0) {
            return false;
        }
    }
    return true;
}

// Each call composes over what the previous frame left, so stale pixels the reported areas fail to
// clear would make the picture differ from a fresh GetFrameImage.
TEST_P(KeptPicture, HoldsWhatGetFrameImageGivesAfterAnySequenceOfFrames) {
    auto file = GetParam().load();
    ASSERT_TRUE(file) << file.error().Text();
    const int width = file->Header.Width;
    std::vector<uint8_t> canvas(size_t{file->Header.Width} * file->Header.Height * 4, 0);
    aseprite::DrawnArea drawn;
    for (int64_t frame : frameSequence(static_cast<int64_t>(file->Frames.size()))) {
        auto area = file->ComposeFrame(frame, canvas, drawn);
        ASSERT_TRUE(area) << area.error().Text();
        // The returned area is passed back on the next call, and it is all ComposeFrame is told
        // about what to clear.
        drawn = *area;
        auto fresh = file->GetFrameImage(frame);
        ASSERT_TRUE(fresh);
        ASSERT_EQ(canvas, fresh->Pixels) << "frame " << frame;
        ASSERT_TRUE(zeroOutside(canvas, width, drawn)) << "frame " << frame;
    }
}

// The bytes from movingCels are a temporary that dies when this returns, so the File must keep
// what it needs itself.
quell::Result<aseprite::File> parsed(const sw::Bytes& bytes) {
    return aseprite::ParseFile(bytes);
}

// The generated sprite at each colour depth plus files from the assets and samples folders; the
// last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    ComposeFrame, KeptPicture,
    testing::Values(
        SpriteCase{"MovingCels32", [] { return parsed(movingCels(32)); }},
        SpriteCase{"MovingCels16", [] { return parsed(movingCels(16)); }},
        SpriteCase{"MovingCels8", [] { return parsed(movingCels(8)); }},
        SpriteCase{"Soldier",
                   [] { return aseprite::LoadFile((sourceDir / "assets/Soldier.aseprite").string()); }},
        SpriteCase{"Orc",
                   [] { return aseprite::LoadFile((sourceDir / "assets/Orc.aseprite").string()); }},
        SpriteCase{"EditorLayersAndTags",
                   [] {
                       return aseprite::LoadFile(
                           (sourceDir /
                            "tests/samples/alpine-alpaca__asefile__layers_and_tags.aseprite")
                               .string());
                   }}),
    [](const testing::TestParamInfo<SpriteCase>& info) { return info.param.name; });

// A cel as wide as the canvas, drawn first, whose stream is sound, short, damaged or too long:
// over a fresh picture and over one where the frame before drew every pixel, exactly the cel pixels
// that have data show and the rest of the picture is zero.
TEST(ComposeFrame, AFirstCelAsWideAsTheCanvasShowsOnlyItsPixelsWithData) {
    constexpr uint16_t width = 3, height = 4;
    constexpr int16_t celY = 1;
    constexpr uint16_t celHeight = 2;
    // 3 pixels by 2 rows at 4 bytes is 24 bytes starting at 40.
    const sw::Bytes pixels = filled(size_t{width} * celHeight * 4, 40);
    const sw::Bytes sound = sw::Deflate(pixels);
    sw::Bytes badChecksum = sound;
    // Flipping the lowest bit of the stream's last byte damages it while leaving its length alone.
    badChecksum.back() ^= 1;
    sw::Bytes longer = pixels;
    // 4096 extra bytes of 9 follow the 24 real ones, so the stream decodes to more than the cel
    // needs.
    longer.resize(pixels.size() + 4096, 9);
    sw::Bytes longerBadChecksum = sw::Deflate(longer);
    longerBadChecksum.back() ^= 1;
    // Ten bytes hold two whole pixels and half of a third, so only two show; a damaged stream
    // shows nothing, even when it is longer than the cel.
    const struct {
        std::string name;
        sw::Bytes stream;
        size_t pixelsWithData;
    } cases[] = {
        {"sound", sound, 6},
        {"ten bytes short of a pixel", sw::Deflate({pixels.data(), 10}), 2},
        {"empty", sw::Deflate({}), 0},
        {"damaged", badChecksum, 0},
        {"cut short", {sound.begin(), sound.end() - 6}, 0},
        {"longer than the cel", sw::Deflate(longer), 6},
        {"longer than the cel, damaged", longerBadChecksum, 0},
    };
    for (const auto& c : cases) {
        sw::SpriteSpec sprite{.width = width, .height = height};
        // Frame 0 fills the whole canvas, so frame 1 is composed over a picture with no zero
        // pixel.
        sprite.frames = {
            {.chunks = {cel(0, 0, width, height, 4)}},
            {.chunks = {sw::CompressedCelChunk(
                 {.y = celY, .width = width, .height = celHeight, .stream = c.stream})}}};
        auto file = aseprite::ParseFile(sw::WriteSprite(sprite));
        ASSERT_TRUE(file) << c.name;
        std::vector<uint8_t> expected(size_t{width} * height * 4, 0);
        // The cel spans the full width, so its data pixels land row after row from byte 1*3*4 = 12
        // onward.
        const size_t celStart = size_t{celY} * width * 4;
        std::copy_n(pixels.begin(), c.pixelsWithData * 4, expected.begin() + celStart);
        EXPECT_EQ(file->GetFrameImage(1).value().Pixels, expected) << c.name;

        std::vector<uint8_t> canvas(expected.size(), 0);
        // Frame 0's area is the whole canvas, so composing frame 1 must clear everything the test
        // cel does not redraw.
        const aseprite::DrawnArea stale = file->ComposeFrame(0, canvas, {}).value();
        const aseprite::DrawnArea drawn = file->ComposeFrame(1, canvas, stale).value();
        EXPECT_EQ(canvas, expected) << c.name;
        // Rows round up and columns stop at the width: 2 pixels give a 2x1 area at y 1, 6 give
        // 3x2, and 0 give an empty area.
        const int rows = static_cast<int>((c.pixelsWithData + width - 1) / width);
        const int columns = static_cast<int>(std::min<size_t>(c.pixelsWithData, width));
        EXPECT_EQ(
            drawn,
            (rows == 0 ? aseprite::DrawnArea{}
                       : aseprite::DrawnArea{.X = 0, .Y = celY, .Width = columns, .Height = rows}))
            << c.name;
    }
}

TEST(ComposeFrame, AFrameAdvanceAllocatesNothing) {
    auto file = aseprite::LoadFile((sourceDir / "assets/Soldier.aseprite").string());
    ASSERT_TRUE(file) << file.error().Text();
    std::vector<uint8_t> canvas(size_t{file->Header.Width} * file->Header.Height * 4, 0);
    aseprite::DrawnArea drawn;
    const auto frames = static_cast<int64_t>(file->Frames.size());
    // A first pass lets any buffers the File keeps reach their size; only the second pass is
    // counted.
    for (int64_t frame = 0; frame < frames; ++frame) {
        drawn = file->ComposeFrame(frame, canvas, drawn).value();
    }
    const size_t before = allocation_probe::Allocations();
    for (int64_t frame = 0; frame < frames; ++frame) {
        drawn = file->ComposeFrame(frame, canvas, drawn).value();
    }
    EXPECT_EQ(allocation_probe::Allocations(), before);
}

TEST(ComposeFrame, RefusesABadIndexOrAPictureOfAnotherSizeAndLeavesItAsItWas) {
    auto file = aseprite::ParseFile(movingCels(32));
    ASSERT_TRUE(file);
    // 6 by 5 pixels at 4 bytes; movingCels has seven frames, so valid indices are 0 to 6.
    const size_t canvasBytes = 6 * 5 * 4;
    struct Case {
        int64_t frame;
        size_t pictureBytes;
        std::string text;
        std::string_view kind;
    };
    const Case cases[] = {
        {-1, canvasBytes, "frame index -1 out of range", aseprite::ErrorFrameOutOfRange},
        {7, canvasBytes, "frame index 7 out of range", aseprite::ErrorFrameOutOfRange},
        {0, canvasBytes - 4,
         "a frame picture of 116 bytes does not fit the 6x5 canvas (120 bytes)",
         aseprite::ErrorPictureSize},
        {0, canvasBytes + 1,
         "a frame picture of 121 bytes does not fit the 6x5 canvas (120 bytes)",
         aseprite::ErrorPictureSize},
        {0, 0, "a frame picture of 0 bytes does not fit the 6x5 canvas (120 bytes)",
         aseprite::ErrorPictureSize},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> picture(c.pictureBytes, 0xAB);
        // The picture is filled with 0xAB and the area claims the whole canvas, so any clearing
        // before the check would show.
        auto area = file->ComposeFrame(c.frame, picture, {.X = 0, .Y = 0, .Width = 6, .Height = 5});
        ASSERT_FALSE(area) << c.text;
        EXPECT_EQ(area.error().Text(), c.text);
        EXPECT_EQ(area.error().Kind(), c.kind);
        EXPECT_EQ(picture, std::vector<uint8_t>(c.pictureBytes, 0xAB)) << c.text;
    }
}

// An area from a caller that reaches past the canvas, even to the ends of int, is cut to it.
TEST(ComposeFrame, ClearsAPreviousAreaOnlyWhereItLiesOnTheCanvas) {
    auto file = aseprite::ParseFile(movingCels(32));
    ASSERT_TRUE(file);
    const auto expected = file->GetFrameImage(1).value().Pixels;
    // Areas past every side, at the ends of int where X + Width overflows, wholly off the bottom
    // right, and with a negative width.
    const aseprite::DrawnArea areas[] = {
        {.X = -3, .Y = -3, .Width = 100, .Height = 100},
        {.X = INT_MIN, .Y = INT_MIN, .Width = INT_MAX, .Height = INT_MAX},
        {.X = INT_MAX, .Y = INT_MAX, .Width = INT_MAX, .Height = INT_MAX},
        {.X = 2, .Y = 2, .Width = -5, .Height = 3},
    };
    for (const aseprite::DrawnArea& area : areas) {
        std::vector<uint8_t> canvas(6 * 5 * 4, 0);
        const aseprite::DrawnArea first = file->ComposeFrame(3, canvas, {}).value();
        // The whole canvas was drawn by frame 3, so the cut area decides what frame 1 leaves.
        ASSERT_EQ(first, (aseprite::DrawnArea{.X = 0, .Y = 0, .Width = 6, .Height = 5}));
        ASSERT_TRUE(file->ComposeFrame(1, canvas, area));
        // Bounds are summed in 64 bits to avoid int overflow; only the first area covers the
        // canvas, as INT_MIN + INT_MAX is -1, short of 6, and the others start at X greater than
        // 0.
        const bool coversTheCanvas = area.X <= 0 && area.Y <= 0 &&
                                     int64_t{area.X} + area.Width >= 6 &&
                                     int64_t{area.Y} + area.Height >= 5;
        // Where the area does not cover the canvas some of frame 3 stays, so the picture must
        // differ from frame 1.
        EXPECT_EQ(canvas == expected, coversTheCanvas)
            << area.X << "," << area.Y << " " << area.Width << "x" << area.Height;
    }
}

// Chunk bodies are views into the bytes a File keeps: a copy keeps them alive after the original
// and the caller's input are gone (the sanitizers would report a dangling view).
TEST(ComposeFrame, ACopyOfAFileOutlivesTheOriginalAndTheParsedInput) {
    // Input and File live on the heap so reset frees them and any later read through a kept view
    // is caught.
    auto input = std::make_unique<sw::Bytes>(movingCels(32));
    auto original = std::make_unique<aseprite::File>(aseprite::ParseFile(*input).value());
    const auto expected = original->GetFrameImage(3).value().Pixels;
    const aseprite::File copy = *original;
    original.reset();
    input.reset();
    EXPECT_EQ(copy.GetFrameImage(3).value().Pixels, expected);
}

}  // namespace
