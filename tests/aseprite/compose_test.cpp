// Composing frames: cel decoding at each colour depth, opacity, clipping, the order in which cels
// overwrite each other, and cels that cannot be decoded (which are left out, never reported).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "aseprite/aseprite.h"
#include "aseprite/internal.h"
#include "cel_steps.h"
#include "sprite_writer.h"

namespace sw = spritewriter;

namespace {

using Rgba = std::array<uint8_t, 4>;

// A frame made only of the given chunks, with every other field left at its default.
sw::FrameSpec frameWith(std::vector<sw::Bytes> chunks) {
    return {.chunks = std::move(chunks)};
}

// Composes frame 0 of a sprite written from `sprite`; an empty picture when that fails.
aseprite::Picture composeFirstFrame(const sw::SpriteSpec& sprite) {
    // Writes the spec to bytes and parses them back. Failures are recorded with ADD_FAILURE rather
    // than stopping the test, so the caller goes on with an empty picture.
    auto file = aseprite::ParseFile(sw::WriteSprite(sprite));
    if (!file) {
        ADD_FAILURE() << file.error().Text();
        return {};
    }
    auto picture = file->GetFrameImage(0);
    if (!picture) {
        ADD_FAILURE() << picture.error().Text();
        return {};
    }
    EXPECT_EQ(picture->Width, sprite.width);
    EXPECT_EQ(picture->Height, sprite.height);
    // An RGBA picture is width x height x 4 bytes, computed in size_t.
    EXPECT_EQ(picture->Pixels.size(), size_t{sprite.width} * sprite.height * 4);
    return std::move(*picture);
}

Rgba pixelAt(const aseprite::Picture& picture, int x, int y) {
    // Row-major RGBA offset: in a picture 4 wide, pixel (1, 2) starts at (2 x 4 + 1) x 4 = 36.
    const size_t at = (size_t(y) * picture.Width + x) * 4;
    // An out-of-range pixel is recorded as a failure and read as zeros instead of reading past the
    // buffer.
    if (at + 4 > picture.Pixels.size()) {
        ADD_FAILURE() << "no pixel at " << x << "," << y;
        return {};
    }
    return {picture.Pixels[at], picture.Pixels[at + 1], picture.Pixels[at + 2],
            picture.Pixels[at + 3]};
}

sw::Bytes repeated(Rgba colour, size_t pixels) {
    sw::Bytes bytes;
    for (size_t i = 0; i < pixels; ++i) {
        bytes.insert(bytes.end(), colour.begin(), colour.end());
    }
    return bytes;
}

// Each channel differs, so a pixel taken from this underlay cannot be mistaken for transparent
// black or for a decoded colour.
const Rgba underneath = {90, 91, 92, 93};

// A 2 x 2 opaque cel that the cel under test is drawn over.
sw::Bytes underlay() {
    return sw::CompressedCelChunk({.width = 2, .height = 2, .pixels = repeated(underneath, 4)});
}

TEST(GetFrameImage, RefusesFrameIndicesOutsideTheFrames) {
    auto file = aseprite::ParseFile(
        sw::WriteSprite({.width = 2, .height = 2, .frames = {frameWith({}), frameWith({})}}));
    ASSERT_TRUE(file);
    // Indices just below and just past the two frames and the 64-bit extremes all fail the same
    // way, while index 1 succeeds, which shows that both frames were written.
    for (int64_t index : {int64_t{-1}, int64_t{2}, int64_t{3}, INT64_MIN, INT64_MAX}) {
        auto picture = file->GetFrameImage(index);
        ASSERT_FALSE(picture) << index;
        EXPECT_EQ(picture.error().Text(), "frame index " + std::to_string(index) + " out of range");
        EXPECT_EQ(picture.error().Kind(), aseprite::ErrorFrameOutOfRange);
    }
    EXPECT_TRUE(file->GetFrameImage(1));
}

TEST(GetFrameImage, FrameWithoutDrawableCelsIsTransparentBlack) {
    const std::vector<std::pair<std::string, sw::FrameSpec>> frames = {
        {"no chunks", frameWith({})},
        {"layer and tags only", frameWith({sw::LayerChunk("L"), sw::TagsChunk({{.name = "T"}})})},
        {"raw cel",
         frameWith({sw::RawCelChunk({.width = 1, .height = 1, .pixels = {1, 2, 3, 4}})})},
        {"linked cel", frameWith({sw::LinkedCelChunk(0, 0, 0, 0)})},
        {"empty stream", frameWith({sw::CompressedCelChunk({.width = 2, .height = 2})})},
        {"cel type 3", frameWith({sw::Chunk(aseprite::ChunkTypeCel,
                                            sw::CelBody(0, 0, 0, 255, 3, sw::Bytes(40, 1)))})},
    };
    for (const auto& [name, frame] : frames) {
        const aseprite::Picture picture =
            composeFirstFrame({.width = 4, .height = 3, .frames = {frame}});
        // 4 x 3 pixels of 4 bytes is 48 zero bytes: none of these chunks draws anything.
        EXPECT_EQ(picture.Pixels, sw::Bytes(48, 0)) << name;
    }
}

struct DepthCase {
    uint16_t colorDepth;
    sw::Bytes firstPixel;
    uint8_t opacity;
    Rgba drawn;
};

class ColourDepths : public testing::TestWithParam<DepthCase> {};

// A 2 x 1 cel whose data stops one byte short of its second pixel: the first pixel shows the
// colour rule, the second that the pixel width follows the depth.
TEST_P(ColourDepths, GiveTheColourOfTheTableScaledByOpacity) {
    const DepthCase& c = GetParam();
    const size_t pixelWidth = aseprite::bytesPerPixel(c.colorDepth);
    ASSERT_EQ(c.firstPixel.size(), pixelWidth);
    sw::Bytes data = c.firstPixel;
    // Pads with one byte fewer than a pixel, so the cel's second pixel is incomplete: at depth 32
    // that is 4 + 3 = 7 bytes where 8 are needed. The cel sits at x = 1, so canvas column 2 must
    // keep its 0xAA.
    data.insert(data.end(), pixelWidth - 1, 0x55);
    auto cel = aseprite::parseCelChunk(
        sw::CompressedCelBody(
            {.x = 1, .opacity = c.opacity, .width = 2, .height = 1, .pixels = data}),
        pixelWidth);
    ASSERT_TRUE(cel) << cel.error().Text();
    aseprite::Picture canvas{.Width = 4, .Height = 1, .Pixels = sw::Bytes(16, 0xAA)};
    ASSERT_TRUE(aseprite::drawCelToImage(canvas, *cel, c.colorDepth));
    const Rgba untouched = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(pixelAt(canvas, 0, 0), untouched);
    EXPECT_EQ(pixelAt(canvas, 1, 0), c.drawn);
    EXPECT_EQ(pixelAt(canvas, 2, 0), untouched);
    EXPECT_EQ(pixelAt(canvas, 3, 0), untouched);
}

INSTANTIATE_TEST_SUITE_P(
    GetFrameImage, ColourDepths,
    testing::Values(DepthCase{32, {10, 20, 30, 255}, 255, {10, 20, 30, 255}},
                    DepthCase{32, {10, 20, 30, 255}, 128, {10, 20, 30, 128}},
                    DepthCase{32, {10, 20, 30, 128}, 128, {10, 20, 30, 64}},
                    DepthCase{32, {10, 20, 30, 200}, 0, {10, 20, 30, 0}},
                    DepthCase{32, {10, 20, 30, 200}, 200, {10, 20, 30, 156}},  // 156.86, floored
                    DepthCase{32, {0, 0, 0, 0}, 255, {0, 0, 0, 0}},
                    DepthCase{16, {200, 100}, 255, {200, 200, 200, 100}},
                    DepthCase{16, {200, 100}, 128, {200, 200, 200, 50}},
                    DepthCase{8, {7}, 255, {7, 7, 7, 255}}, DepthCase{8, {7}, 100, {7, 7, 7, 100}},
                    DepthCase{24, {1, 2, 3}, 255, {0, 0, 0, 0}},
                    DepthCase{0, {9}, 255, {0, 0, 0, 0}}, DepthCase{12, {9}, 255, {0, 0, 0, 0}},
                    DepthCase{64, {1, 2, 3, 4, 5, 6, 7, 8}, 255, {0, 0, 0, 0}}));

TEST(GetFrameImage, EightBitPixelsAreOpaqueGreyWhateverTheTransparentIndex) {
    const aseprite::Picture picture = composeFirstFrame(
        {.width = 2,
         .height = 1,
         .colorDepth = 8,
         .frames = {frameWith(
             {sw::CompressedCelChunk({.width = 2, .height = 1, .pixels = {7, 0}})})},
         .transparentIndex = 7});
    // The index equal to transparentIndex (7) is drawn opaque like any other, and index 0 is
    // opaque black.
    EXPECT_EQ(pixelAt(picture, 0, 0), (Rgba{7, 7, 7, 255}));
    EXPECT_EQ(pixelAt(picture, 1, 0), (Rgba{0, 0, 0, 255}));
}

struct PlacementCase {
    int16_t x;
    int16_t y;
    size_t dataPixels;  // how many of the cel's 3 x 2 pixels its stream holds
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << "at " << c.x << "," << c.y << " with " << c.dataPixels << " pixels";
}

class CelPlacement : public testing::TestWithParam<PlacementCase> {};

// Each cel pixel says where it came from, so any misplaced, missing or extra pixel shows.
TEST_P(CelPlacement, DrawsExactlyThePixelsThatHaveDataAndLandOnTheCanvas) {
    const PlacementCase& c = GetParam();
    constexpr int celWidth = 3, celHeight = 2, canvasWidth = 4, canvasHeight = 3;
    auto celPixel = [](int col, int row) {
        // Red carries the cel column and green the row, so each pixel tells where it belongs.
        return Rgba{uint8_t(10 + col), uint8_t(20 + row), 1, 255};
    };
    sw::Bytes data;
    for (int i = 0; i < int(c.dataPixels); ++i) {
        const Rgba p = celPixel(i % celWidth, i / celWidth);
        data.insert(data.end(), p.begin(), p.end());
    }
    const aseprite::Picture picture = composeFirstFrame(
        {.width = canvasWidth,
         .height = canvasHeight,
         .frames = {frameWith({sw::CompressedCelChunk(
             {.x = c.x, .y = c.y, .width = celWidth, .height = celHeight, .pixels = data})})}});
    for (int y = 0; y < canvasHeight; ++y) {
        for (int x = 0; x < canvasWidth; ++x) {
            // Maps the canvas position back into the cel. A pixel is expected only when it falls
            // inside the 3 x 2 cel and its row-major index is below dataPixels.
            const int col = x - c.x, row = y - c.y;
            const bool onCel = col >= 0 && col < celWidth && row >= 0 && row < celHeight;
            // For the case at 0,-1 with 5 pixels, canvas row 0 is cel row 1: columns 0 and 1
            // (indices 3 and 4) are drawn, and column 2 (index 5) is not.
            const bool hasData = onCel && size_t(row * celWidth + col) < c.dataPixels;
            EXPECT_EQ(pixelAt(picture, x, y), hasData ? celPixel(col, row) : Rgba{})
                << "canvas " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(GetFrameImage, CelPlacement,
                         testing::Values(PlacementCase{0, 0, 6}, PlacementCase{1, 1, 6},
                                         PlacementCase{-2, 0, 6}, PlacementCase{0, -1, 6},
                                         PlacementCase{2, 2, 6}, PlacementCase{-2, -1, 6},
                                         PlacementCase{-3, 0, 6}, PlacementCase{4, 0, 6},
                                         PlacementCase{0, 3, 6}, PlacementCase{32767, 32767, 6},
                                         PlacementCase{-32768, -32768, 6}, PlacementCase{0, 0, 4},
                                         PlacementCase{-1, 0, 4}, PlacementCase{1, 1, 2},
                                         PlacementCase{0, -1, 5}));

// The later chunk wins wherever cels overlap, whatever their layers and z-indices, and its fully
// transparent pixels erase.
TEST(GetFrameImage, LaterCelsOverwriteEarlierOnesTransparentPixelsIncluded) {
    const Rgba red = {255, 0, 0, 255}, clear = {0, 0, 0, 0}, blue = {0, 0, 255, 128};
    sw::Bytes top = repeated(clear, 1);
    const sw::Bytes rest = repeated(blue, 3);
    top.insert(top.end(), rest.begin(), rest.end());
    const aseprite::Picture picture = composeFirstFrame(
        {.width = 3,
         .height = 3,
         .frames = {frameWith(
             {sw::CompressedCelChunk(
                  {.layer = 5, .zIndex = 9, .width = 2, .height = 2, .pixels = repeated(red, 4)}),
              sw::CompressedCelChunk({.layer = 0,
                                      .x = 1,
                                      .y = 1,
                                      .zIndex = -9,
                                      .width = 2,
                                      .height = 2,
                                      .pixels = top})})}});
    const Rgba none = {};
    // The second chunk's clear top-left pixel replaces red at 1,1, and its half-transparent blue
    // is stored as is rather than blended. Layer 0 and z-index -9 would put it underneath if they
    // counted.
    const Rgba expected[3][3] = {{red, red, none}, {red, clear, blue}, {none, blue, blue}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(pixelAt(picture, x, y), expected[y][x]) << x << "," << y;
        }
    }
}

// The data may end inside a pixel or inside a row. The cel underneath reaches off the canvas and
// differs in every pixel, so a pixel drawn from past the end of the data shows.
TEST(GetFrameImage, ShortPixelDataLeavesTheRestOfTheRectangleAsItWas) {
    const Rgba fresh = {1, 2, 3, 4};
    // Every underlay pixel carries its own position, and the underlay starts at x = -1, so its
    // first column falls off the canvas.
    auto under = [](int x, int y) { return Rgba{uint8_t(100 + x), uint8_t(110 + y), 0, 255}; };
    sw::Bytes underPixels;
    for (int y = 0; y < 2; ++y) {
        for (int x = -1; x < 2; ++x) {
            const Rgba p = under(x, y);
            underPixels.insert(underPixels.end(), p.begin(), p.end());
        }
    }
    const sw::Bytes wideUnderlay =
        sw::CompressedCelChunk({.x = -1, .width = 3, .height = 2, .pixels = underPixels});
    // 10 bytes hold two whole pixels and half of a third, and 12 hold three. So dataBytes / 4
    // gives 2 or 3 fresh pixels, and the rest of the 2 x 2 cel shows the underlay.
    for (size_t dataBytes : {10, 12}) {
        sw::Bytes data = repeated(fresh, 3);
        data.resize(dataBytes);
        const aseprite::Picture picture = composeFirstFrame(
            {.width = 2,
             .height = 2,
             .frames = {
                 frameWith({wideUnderlay,
                            sw::CompressedCelChunk({.width = 2, .height = 2, .pixels = data})})}});
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                const bool hasData = size_t(y * 2 + x) < dataBytes / 4;
                EXPECT_EQ(pixelAt(picture, x, y), hasData ? fresh : under(x, y))
                    << dataBytes << " bytes, " << x << "," << y;
            }
        }
    }
}

TEST(GetFrameImage, CanvasOfZeroWidthOrHeightIsEmpty) {
    for (auto [width, height] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}}) {
        const aseprite::Picture picture = composeFirstFrame(
            {.width = uint16_t(width),
             .height = uint16_t(height),
             .frames = {frameWith(
                 {underlay(),
                  sw::CompressedCelChunk(
                      {.x = -1, .y = -1, .width = 3, .height = 3, .pixels = sw::Bytes(36, 1)})})}});
        // A canvas of zero width or height has no pixels, whatever cels the frame holds.
        EXPECT_TRUE(picture.Pixels.empty());
    }
}

sw::Bytes stream(const sw::Bytes& pixels) {
    return sw::Deflate(pixels);
}

sw::Bytes changed(sw::Bytes bytes, long at, uint8_t value) {
    // A negative position counts from the end, so -1 is the last byte.
    bytes[at < 0 ? bytes.size() + at : size_t(at)] = value;
    return bytes;
}

struct StreamCase {
    std::string name;
    sw::Bytes stream;
    bool decodes;
};

void PrintTo(const StreamCase& c, std::ostream* os) {
    *os << c.name;
}

class CelStreams : public testing::TestWithParam<StreamCase> {};

// A stream that fails leaves the cel out; the pixels drawn before it stay.
TEST_P(CelStreams, DecodeOnlyWhenTheWholeStreamIsSound) {
    const StreamCase& c = GetParam();
    const sw::CelSpec damaged{.width = 2, .height = 2, .stream = c.stream};
    // The parse result is compared with what composition draws, so the two paths must agree on
    // every stream.
    auto cel = aseprite::parseCelChunk(sw::CompressedCelBody(damaged), 4);
    EXPECT_EQ(bool(cel), c.decodes);
    if (!cel) {
        EXPECT_EQ(cel.error().Kind(), aseprite::ErrorInflate);
        EXPECT_FALSE(cel.error().Text().empty());
    }
    const aseprite::Picture picture =
        composeFirstFrame({.width = 2,
                           .height = 2,
                           .frames = {frameWith({underlay(), sw::CompressedCelChunk(damaged)})}});
    const Rgba decoded = {5, 6, 7, 8};
    // Pixel 1,1 shows the decoded colour only for a sound stream; otherwise the underlay stays.
    EXPECT_EQ(pixelAt(picture, 1, 1), c.decodes ? decoded : underneath);
}

const sw::Bytes goodStream = stream(repeated({5, 6, 7, 8}, 4));

sw::Bytes withTrailingBytes() {
    // Bytes after the end of the stream are accepted as long as the stream itself is whole.
    sw::Bytes bytes = goodStream;
    bytes.insert(bytes.end(), {0xDE, 0xAD, 0xBE, 0xEF});
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    GetFrameImage, CelStreams,
    testing::Values(
        StreamCase{"Sound", goodStream, true},
        StreamCase{"BytesAfterTheStreamEnd", withTrailingBytes(), true},
        StreamCase{"Missing", {}, false},
        StreamCase{"BadHeader", changed(goodStream, 0, 0x12), false},
        StreamCase{"PresetDictionary", changed(changed(goodStream, 0, 0x78), 1, 0xBB), false},
        StreamCase{"CorruptBlockType", changed(goodStream, 2, 0xFF), false},
        StreamCase{"CutShort", sw::Bytes(goodStream.begin(), goodStream.end() - 6), false},
        StreamCase{"CutInsideTheChecksum", sw::Bytes(goodStream.begin(), goodStream.end() - 2),
                   false},
        StreamCase{"BadChecksum", changed(goodStream, -1, goodStream.back() ^ 1), false}),
    [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

// Damaged streams are named as zlib names them, whichever inflater found the fault.
TEST(GetFrameImage, DamagedStreamsGiveZlibsMessages) {
    const std::vector<std::pair<sw::Bytes, std::string>> cases = {
        {{}, "zlib: unexpected end of compressed data"},
        {changed(goodStream, 0, 0x12), "zlib: incorrect header check"},
        {changed(changed(goodStream, 0, 0x78), 1, 0xBB), "zlib: stream needs a preset dictionary"},
        {changed(goodStream, 2, 0xFF), "zlib: invalid block type"},
        {sw::Bytes(goodStream.begin(), goodStream.end() - 6),
         "zlib: unexpected end of compressed data"},
        {sw::Bytes(goodStream.begin(), goodStream.end() - 2),
         "zlib: unexpected end of compressed data"},
        {changed(goodStream, -1, goodStream.back() ^ 1), "zlib: incorrect data check"},
    };
    for (const auto& [damaged, text] : cases) {
        auto cel = aseprite::parseCelChunk(
            sw::CompressedCelBody({.width = 2, .height = 2, .stream = damaged}), 4);
        ASSERT_FALSE(cel) << text;
        // A missing stream and both cut streams all report unexpected end of compressed data.
        EXPECT_EQ(cel.error().Text(), text);
    }
}

// A stream with more pixels than its cel is still run to its end: the cel's own pixels are drawn
// when the whole stream is sound, and nothing when its checksum is wrong.
TEST(GetFrameImage, StreamLongerThanItsCelIsCheckedToItsEnd) {
    sw::Bytes pixels = repeated({5, 6, 7, 8}, 4);
    // 4096 extra pixels take the inflated data far past the 16 bytes a 2 x 2 cel keeps, so only a
    // full run of the stream can reach the checksum.
    const sw::Bytes extra = repeated({9, 9, 9, 9}, 4096);
    pixels.insert(pixels.end(), extra.begin(), extra.end());
    const sw::Bytes longStream = stream(pixels);
    const std::vector<std::pair<sw::Bytes, Rgba>> cases = {
        {longStream, Rgba{5, 6, 7, 8}},
        {changed(longStream, -1, longStream.back() ^ 1), underneath},
    };
    for (const auto& [s, expected] : cases) {
        const aseprite::Picture picture = composeFirstFrame(
            {.width = 2,
             .height = 2,
             .frames = {frameWith(
                 {underlay(), sw::CompressedCelChunk({.width = 2, .height = 2, .stream = s})})}});
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                EXPECT_EQ(pixelAt(picture, x, y), expected) << x << "," << y;
            }
        }
    }
    auto cel = aseprite::parseCelChunk(
        sw::CompressedCelBody({.width = 2, .height = 2, .stream = cases[1].first}), 4);
    ASSERT_FALSE(cel);
    // Parsing on its own reports the checksum fault, which is why composition leaves the cel out.
    EXPECT_EQ(cel.error().Text(), "zlib: incorrect data check");
}

TEST(GetFrameImage, StreamThatInflatesToNothingHasNoPixelData) {
    auto cel = aseprite::parseCelChunk(sw::CompressedCelBody({.width = 2, .height = 2}), 4);
    ASSERT_TRUE(cel) << cel.error().Text();
    aseprite::Picture canvas{.Width = 2, .Height = 2, .Pixels = sw::Bytes(16, 0xAA)};
    // An empty stream parses, but drawing it fails and leaves the canvas's 0xAA bytes unchanged.
    auto drawn = aseprite::drawCelToImage(canvas, *cel, 32);
    ASSERT_FALSE(drawn);
    EXPECT_EQ(drawn.error().Text(), "no pixel data");
    EXPECT_EQ(canvas.Pixels, sw::Bytes(16, 0xAA));
}

TEST(GetFrameImage, OnlyCompressedCelsAreDecoded) {
    // Every cel type here except the compressed one is refused by name and number.
    for (uint16_t type : {0, 1, 3, 0xFFFF}) {
        const sw::Bytes body = sw::CelBody(0, 0, 0, 255, type, sw::Bytes(24, 1));
        auto cel = aseprite::parseCelChunk(body, 4);
        ASSERT_FALSE(cel);
        EXPECT_EQ(cel.error().Text(), "unsupported cel type: " + std::to_string(type));
        EXPECT_EQ(cel.error().Kind(), aseprite::ErrorUnsupportedCel);
    }
}

TEST(GetFrameImage, CelBodiesCutShortFailWithTheEndOfInputError) {
    const sw::Bytes body = sw::CompressedCelBody({.width = 1, .height = 1, .pixels = {1, 2, 3, 4}});
    // Each cut length is paired with the exact end-of-input text that the header reader gives
    // there.
    const std::vector<std::pair<size_t, std::string>> cuts = {{0, "EOF"},
                                                              {1, "unexpected EOF"},
                                                              {6, "EOF"},
                                                              {8, "unexpected EOF"},
                                                              {11, "EOF"},
                                                              {15, "EOF"},
                                                              {17, "unexpected EOF"},
                                                              {19, "unexpected EOF"}};
    for (const auto& [length, text] : cuts) {
        auto cel = aseprite::parseCelChunk({body.data(), length}, 4);
        ASSERT_FALSE(cel) << length;
        EXPECT_EQ(cel.error().Text(), text) << length;
    }
    // At 20 bytes the header reads whole, and the missing stream then fails in inflation.
    auto noStream = aseprite::parseCelChunk({body.data(), 20}, 4);
    ASSERT_FALSE(noStream);
    EXPECT_EQ(noStream.error().Kind(), aseprite::ErrorInflate);
}

}  // namespace
