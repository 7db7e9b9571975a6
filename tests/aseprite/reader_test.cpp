// Loading sprite files: the header, the frame and chunk container, the tags, and every way a file
// can be cut short or lie about its sizes. Fixtures are written in code by the sprite writer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "allocation_probe.h"
#include "aseprite/aseprite.h"
#include "error_kind.h"
#include "sprite_writer.h"

namespace sw = spritewriter;
using namespace std::string_literals;

namespace {

// Keeps only the first length bytes, as if the input had been cut short at that offset; every
// caller here passes a length below the size.
sw::Bytes firstBytes(sw::Bytes bytes, size_t length) {
    bytes.resize(length);
    return bytes;
}

// The kinds of an error and of every error it wraps, outermost first.
std::vector<std::string_view> kindChain(const quell::Error& error) {
    // Follows Cause() from the outer error inward until it returns null, so an error with no cause
    // yields a single kind.
    std::vector<std::string_view> kinds;
    for (const quell::Error* level = &error; level != nullptr; level = level->Cause()) {
        kinds.push_back(level->Kind());
    }
    return kinds;
}

// A frame spec that sets only its chunks; every other frame field keeps the writer's default.
sw::FrameSpec frameWith(std::vector<sw::Bytes> chunks) {
    return {.chunks = std::move(chunks)};
}

sw::Bytes oneCel() {
    // One 1 x 1 cel whose single pixel is the four channel bytes 1, 2, 3, 255.
    return sw::CompressedCelChunk({.width = 1, .height = 1, .pixels = {1, 2, 3, 255}});
}

// Two frames with a layer, a tags chunk, an empty chunk and a cel: every kind of field the
// container reads.
sw::SpriteSpec containerFixture() {
    // Frame 1 starts with a chunk of type 0x2020 and no body, so its body read is zero bytes long;
    // fieldReads and the cut test depend on that.
    return {
        .width = 4,
        .height = 4,
        .frames = {frameWith({sw::LayerChunk("Body"), sw::TagsChunk({{.name = "Idle", .to = 1}})}),
                   frameWith({sw::Chunk(0x2020, {}), oneCel()})}};
}

// One file the parser must refuse, with the exact message and the kinds of its error chain.
struct LoadErrorCase {
    std::string name;
    sw::Bytes bytes;
    std::string text;
    std::vector<std::string_view> kinds;  // of the error and each cause, outermost first
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const LoadErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadErrors : public testing::TestWithParam<LoadErrorCase> {};

TEST_P(LoadErrors, GiveTheExactTextAndCauseChain) {
    // Each case is parsed from memory, so no file-system error can enter the chain.
    const LoadErrorCase& c = GetParam();
    auto file = aseprite::ParseFile(c.bytes);
    // The streamed message is only built when the assertion fails, that is when file holds a
    // value, so the dereference is reached only then.
    ASSERT_FALSE(file) << "loaded a file with " << file->Frames.size() << " frames";
    EXPECT_EQ(file.error().Text(), c.text);
    EXPECT_EQ(kindChain(file.error()), c.kinds);
}

// Built once from containerFixture; the cut test and TrailingBytesAndAWrongFileSizeChangeNothing
// read the same bytes.
const sw::Bytes fixture = sw::WriteSprite(containerFixture());
// One frame after the 128-byte header: its 16-byte frame header starts at offset 128 and its
// single chunk at offset 144, which the cut offsets below count from.
const sw::Bytes oneFrame =
    sw::WriteSprite({.width = 2, .height = 2, .frames = {frameWith({sw::LayerChunk("L")})}});

sw::Bytes foreignMagic() {
    // 44 bytes hold every field the header reads, so the input does not run out early and the
    // magic is what fails.
    sw::Bytes bytes(44, 0);
    // Bytes 4 and 5 are read little-endian as 0x1234, which the message prints in hex as "1234".
    bytes[4] = 0x34;
    bytes[5] = 0x12;
    return bytes;
}

// The "EOF" and "unexpected EOF" pairs follow one rule: a cut before a field's first byte gives
// EOF, a cut inside it gives unexpected EOF. At 24 the cut lies in the skipped span 20–28, so the
// next read, at 28, gets nothing. At 128+11 it lies in the frame header's skipped bytes 10–12.
// Chunk and frame numbers count from 0. For the canvas case, 8193 x 8192 = 67,117,056 pixels,
// which is above 67,108,864 = 8192 x 8192.
INSTANTIATE_TEST_SUITE_P(
    Reader, LoadErrors,
    testing::Values(
        LoadErrorCase{"EmptyInput",
                      {},
                      "failed to read header: EOF",
                      {aseprite::ErrorReadHeader, aseprite::ErrorEOF}},
        LoadErrorCase{"HeaderCutInsideGridHeight",
                      firstBytes(fixture, 43),
                      "failed to read header: unexpected EOF",
                      {aseprite::ErrorReadHeader, aseprite::ErrorUnexpectedEOF}},
        LoadErrorCase{"HeaderCutInsideReservedBeforeTransparent",
                      firstBytes(fixture, 24),
                      "failed to read header: EOF",
                      {aseprite::ErrorReadHeader, aseprite::ErrorEOF}},
        LoadErrorCase{"ForeignMagic",
                      foreignMagic(),
                      "invalid magic number: 1234",
                      {aseprite::ErrorInvalidMagic}},
        LoadErrorCase{"FramesTwoButOneFrameFollows",
                      sw::WriteSprite({.width = 2,
                                       .height = 2,
                                       .frames = {frameWith({sw::LayerChunk("L")})},
                                       .frameCount = 2}),
                      "failed to read frame 1: EOF",
                      {aseprite::ErrorReadFrame, aseprite::ErrorEOF}},
        LoadErrorCase{"HeaderCutInsideLastReservedBytesWithFrames",
                      firstBytes(oneFrame, 100),
                      "failed to read frame 0: EOF",
                      {aseprite::ErrorReadFrame, aseprite::ErrorEOF}},
        LoadErrorCase{"FrameHeaderCutInsideMagic",
                      firstBytes(oneFrame, 128 + 5),
                      "failed to read frame 0: unexpected EOF",
                      {aseprite::ErrorReadFrame, aseprite::ErrorUnexpectedEOF}},
        LoadErrorCase{"FrameHeaderCutInsideReserved",
                      firstBytes(oneFrame, 128 + 11),
                      "failed to read frame 0: EOF",
                      {aseprite::ErrorReadFrame, aseprite::ErrorEOF}},
        LoadErrorCase{
            "ChunkPromisedButAbsent",
            sw::WriteSprite({.width = 2,
                             .height = 2,
                             .frames = {{.chunks = {sw::LayerChunk("L")}, .newChunks = 2}}}),
            "failed to read frame 0: failed to read chunk 1: EOF",
            {aseprite::ErrorReadFrame, aseprite::ErrorReadChunk, aseprite::ErrorEOF}},
        LoadErrorCase{
            "ChunkHeaderCut",
            firstBytes(oneFrame, 128 + 16 + 5),
            "failed to read frame 0: failed to read chunk 0: unexpected EOF",
            {aseprite::ErrorReadFrame, aseprite::ErrorReadChunk, aseprite::ErrorUnexpectedEOF}},
        LoadErrorCase{
            "ChunkBodyCut",
            firstBytes(oneFrame, oneFrame.size() - 1),
            "failed to read frame 0: failed to read chunk 0: unexpected EOF",
            {aseprite::ErrorReadFrame, aseprite::ErrorReadChunk, aseprite::ErrorUnexpectedEOF}},
        LoadErrorCase{
            "ChunkSizeBelowItsHeader",
            sw::WriteSprite(
                {.width = 2, .height = 2, .frames = {frameWith({sw::Chunk(0x2004, {}, 5)})}}),
            "failed to read frame 0: failed to read chunk 0: chunk size 5 is smaller "
            "than its 6-byte header",
            {aseprite::ErrorReadFrame, aseprite::ErrorReadChunk, aseprite::ErrorMalformedChunk}},
        LoadErrorCase{
            "ChunkSizeZero",
            sw::WriteSprite(
                {.width = 2, .height = 2, .frames = {frameWith({sw::Chunk(0x2004, {}, 0)})}}),
            "failed to read frame 0: failed to read chunk 0: chunk size 0 is smaller "
            "than its 6-byte header",
            {aseprite::ErrorReadFrame, aseprite::ErrorReadChunk, aseprite::ErrorMalformedChunk}},
        LoadErrorCase{"CanvasAboveTheLimit",
                      sw::WriteSprite({.width = 8193, .height = 8192}),
                      "canvas 8193x8192 is too large (at most 67108864 pixels)",
                      {aseprite::ErrorCanvasTooLarge}}),
    [](const testing::TestParamInfo<LoadErrorCase>& info) { return info.param.name; });

// A byte range that the reader takes as one field read, and the prefix its failure gets.
struct FieldRead {
    // Offset of the field's first byte in the file.
    size_t begin = 0;
    // One past the field's last byte; a field with end == begin holds nothing and can never be the
    // one a cut falls in.
    size_t end = 0;
    // The message text that comes before "EOF" or "unexpected EOF" when this field is cut.
    std::string prefix;
};

// Every field read of a file written from `sprite`, in reading order, worked out from the layout of
// the format rather than from the reader.
std::vector<FieldRead> fieldReads(const sw::SpriteSpec& sprite) {
    // Reads are pushed in file order, which the find_if in the cut test relies on to find the
    // first read a cut reaches.
    std::vector<FieldRead> reads;
    const std::string header = "failed to read header: ";
    // Sixteen header reads covering offsets 0 to 44. The spans 20–28 and 29–32 are skipped, not
    // read, so a cut inside them is charged to the next read with plain EOF. Bytes 44 to 128 are
    // not listed either.
    for (auto [begin, end] : std::vector<std::pair<size_t, size_t>>{{0, 4},
                                                                    {4, 6},
                                                                    {6, 8},
                                                                    {8, 10},
                                                                    {10, 12},
                                                                    {12, 14},
                                                                    {14, 18},
                                                                    {18, 20},
                                                                    {28, 29},
                                                                    {32, 34},
                                                                    {34, 35},
                                                                    {35, 36},
                                                                    {36, 38},
                                                                    {38, 40},
                                                                    {40, 42},
                                                                    {42, 44}}) {
        reads.push_back({begin, end, header});
    }
    // Frames start right after the 128-byte header.
    size_t at = 128;
    for (size_t i = 0; i < sprite.frames.size(); ++i) {
        const std::string frame = "failed to read frame " + std::to_string(i) + ": ";
        for (auto [begin, end] :
             std::vector<std::pair<size_t, size_t>>{{0, 4}, {4, 6}, {6, 8}, {8, 10}, {12, 16}}) {
            reads.push_back({at + begin, at + end, frame});
        }
        at += 16;
        for (size_t j = 0; j < sprite.frames[i].chunks.size(); ++j) {
            const std::string chunk = frame + "failed to read chunk " + std::to_string(j) + ": ";
            // Uses the written chunk's real length, so it assumes the size field the writer stored
            // equals that length, as it does for containerFixture.
            const size_t size = sprite.frames[i].chunks[j].size();
            // Each chunk is a 4-byte size and a 2-byte type, then a body of size - 6 bytes; the
            // three reads all carry the chunk's own prefix.
            reads.push_back({at, at + 4, chunk});
            reads.push_back({at + 4, at + 6, chunk});
            // For the empty 0x2020 chunk, size is 6 and this read is empty, so a cut right after
            // that chunk's header is charged to the next chunk's size field as EOF.
            reads.push_back({at + 6, at + size, chunk});
            at += size;
        }
    }
    return reads;
}

TEST(Reader, InputCutAtAnyOffsetFailsInTheFieldItCuts) {
    const std::vector<FieldRead> reads = fieldReads(containerFixture());
    // The listed reads must end exactly at the end of the file. This also guarantees that find_if
    // below finds a read for every length under the size, so it is never dereferenced at end().
    ASSERT_EQ(reads.back().end, fixture.size());
    for (size_t length = 0; length < fixture.size(); ++length) {
        SCOPED_TRACE("cut after " + std::to_string(length) + " bytes");
        // The first read not yet complete at this length is the field the cut falls in. For
        // example, length 43 finds {42, 44}: its begin 42 < 43, so the expected text is
        // "unexpected EOF".
        const FieldRead& cut = *std::find_if(reads.begin(), reads.end(),
                                             [&](const FieldRead& r) { return r.end > length; });
        const bool nothingOfTheField = cut.begin >= length;
        auto file = aseprite::ParseFile(firstBytes(fixture, length));
        ASSERT_FALSE(file);
        EXPECT_EQ(file.error().Text(), cut.prefix + (nothingOfTheField ? "EOF" : "unexpected EOF"));
        EXPECT_EQ(file.error().Innermost().Kind(),
                  nothingOfTheField ? aseprite::ErrorEOF : aseprite::ErrorUnexpectedEOF);
    }
    // The uncut fixture loads, so every failure above comes from the cut alone.
    EXPECT_TRUE(aseprite::ParseFile(fixture));
}

TEST(Reader, HeaderWithoutFramesLoadsEvenWhenItsLastReservedBytesAreMissing) {
    // A header with zero frames.
    const sw::Bytes empty = sw::WriteSprite({.width = 3, .height = 2});
    // Parsing stops after the 44 bytes of fields when no frame follows, so any length from 44 up
    // to the full 128 loads.
    for (size_t length : {44, 45, 100, 127, 128}) {
        auto file = aseprite::ParseFile(firstBytes(empty, length));
        ASSERT_TRUE(file) << length << " bytes: " << file.error().Text();
        EXPECT_EQ(file->Header.Width, 3);
        EXPECT_TRUE(file->Frames.empty());
        EXPECT_TRUE(file->Tags.empty());
    }
}

TEST(Reader, ReadsEveryHeaderFieldAtItsOffset) {
    // Each field gets a distinct value and the grid origin is negative, so a field read from the
    // wrong offset or with the wrong sign shows up as a mismatch.
    const sw::SpriteSpec sprite{
        .width = 0x1234,
        .height = 0x0567,
        .colorDepth = 16,
        .frames = {{.duration = 0x3456, .chunks = {sw::LayerChunk("Body")}, .magic = 0xBEEF}},
        .speed = 0x2345,
        .fileSize = 0xDEADBEEF,
        .transparentIndex = 0xAB,
        .colors = 0x4567,
        .flags = 0x89ABCDEF,
        .pixelWidth = 3,
        .pixelHeight = 5,
        .gridX = -7,
        .gridY = -300,
        .gridWidth = 0x6789,
        .gridHeight = 0x789A};
    const sw::Bytes bytes = sw::WriteSprite(sprite);
    auto file = aseprite::ParseFile(bytes);
    ASSERT_TRUE(file) << file.error().Text();
    const aseprite::Header& h = file->Header;
    // The stored file size is reported as written; it is not compared with the real length.
    EXPECT_EQ(h.FileSize, 0xDEADBEEF);
    // The magic is not set in the spec; the writer supplies it.
    EXPECT_EQ(h.MagicNumber, 0xA5E0);
    EXPECT_EQ(h.Frames, 1);
    EXPECT_EQ(h.Width, 0x1234);
    EXPECT_EQ(h.Height, 0x0567);
    EXPECT_EQ(h.ColorDepth, 16);
    EXPECT_EQ(h.Flags, 0x89ABCDEF);
    EXPECT_EQ(h.Speed, 0x2345);
    EXPECT_EQ(h.Transparent, 0xAB);
    EXPECT_EQ(h.Colors, 0x4567);
    EXPECT_EQ(h.PixelWidth, 3);
    EXPECT_EQ(h.PixelHeight, 5);
    EXPECT_EQ(h.GridX, -7);
    EXPECT_EQ(h.GridY, -300);
    EXPECT_EQ(h.GridWidth, 0x6789);
    EXPECT_EQ(h.GridHeight, 0x789A);

    ASSERT_EQ(file->Frames.size(), 1u);
    const aseprite::Frame& frame = file->Frames[0];
    const sw::Bytes& layer = sprite.frames[0].chunks[0];
    // With one frame, the frame's byte count is the whole file minus the 128-byte header.
    EXPECT_EQ(frame.Header.BytesInFrame, bytes.size() - 128);
    EXPECT_EQ(frame.Header.MagicNumber, 0xBEEF);
    EXPECT_EQ(frame.Header.OldChunks, 1);
    EXPECT_EQ(frame.Header.Duration, 0x3456);
    EXPECT_EQ(frame.Header.NewChunks, 1u);
    ASSERT_EQ(frame.Chunks.size(), 1u);
    // Size counts the 6-byte chunk header as well as the body.
    EXPECT_EQ(frame.Chunks[0].Size, layer.size());
    EXPECT_EQ(frame.Chunks[0].Type, aseprite::ChunkTypeLayer);
    // Data holds only the body, without the 6-byte size and type prefix.
    EXPECT_EQ(frame.Chunks[0].Data, sw::Bytes(layer.begin() + 6, layer.end()));
}

TEST(Reader, TrailingBytesAndAWrongFileSizeChangeNothing) {
    auto plain = aseprite::ParseFile(fixture);
    sw::SpriteSpec lying = containerFixture();
    // A stored size of 7 disagrees with the real length; the load must still succeed.
    lying.fileSize = 7;
    sw::Bytes padded = sw::WriteSprite(lying);
    // Extra bytes after the last frame; with the frame count reached, they must not be read as
    // another frame.
    padded.insert(padded.end(), {0xA5, 0xE0, 0xFF, 0, 1, 2, 3});
    auto other = aseprite::ParseFile(padded);
    ASSERT_TRUE(plain);
    ASSERT_TRUE(other) << other.error().Text();
    EXPECT_EQ(other->Header.FileSize, 7u);
    // Copies the only field that differs, so the comparison on the next line checks that
    // everything else came out identical.
    other->Header.FileSize = plain->Header.FileSize;
    EXPECT_EQ(*other, *plain);
}

struct ChunkCountCase {
    // Value the writer stores in the frame header's 16-bit chunk count.
    uint16_t oldChunks;
    // Value the writer stores in the 32-bit chunk count; 0 means the 16-bit count is used.
    uint32_t newChunks;
    size_t chunks;  // how many the frame holds, and the reader must take
};

class ChunkCounting : public testing::TestWithParam<ChunkCountCase> {};

// The second frame only reads right when the first took exactly its own chunks.
TEST_P(ChunkCounting, NewChunksWinsUnlessZero) {
    const ChunkCountCase& c = GetParam();
    // Identical layer chunks, so only their number matters.
    std::vector<sw::Bytes> chunks(c.chunks, sw::LayerChunk("L"));
    auto file = aseprite::ParseFile(sw::WriteSprite(
        {.width = 2,
         .height = 2,
         .frames = {{.chunks = chunks, .oldChunks = c.oldChunks, .newChunks = c.newChunks},
                    frameWith({sw::TagsChunk({{.name = "After"}})})}}));
    ASSERT_TRUE(file) << file.error().Text();
    EXPECT_EQ(file->Frames[0].Chunks.size(), c.chunks);
    ASSERT_EQ(file->Tags.size(), 1u);
    EXPECT_EQ(file->Tags[0].Name, "After");
}

INSTANTIATE_TEST_SUITE_P(Reader, ChunkCounting,
                         testing::Values(ChunkCountCase{3, 0, 3}, ChunkCountCase{3, 5, 5},
                                         ChunkCountCase{7, 2, 2}, ChunkCountCase{0, 0, 0},
                                         ChunkCountCase{0xFFFF, 1, 1}));

TEST(Reader, AcceptsAnyFrameMagicAndEmptyChunks) {
    // Frame magics 0, 0xFFFF and 0x1234 must all load. Frame 1 carries an empty chunk before its
    // tags. Frame 2 has no chunks at all.
    auto file = aseprite::ParseFile(sw::WriteSprite(
        {.width = 2,
         .height = 2,
         .frames = {
             {.chunks = {sw::Chunk(0x2022, {})}, .magic = 0},
             {.chunks = {sw::Chunk(0x2019, {}), sw::TagsChunk({{.name = "T"}})}, .magic = 0xFFFF},
             {.magic = 0x1234}}}));
    ASSERT_TRUE(file) << file.error().Text();
    ASSERT_EQ(file->Frames.size(), 3u);
    EXPECT_EQ(file->Frames[0].Header.MagicNumber, 0);
    EXPECT_EQ(file->Frames[1].Header.MagicNumber, 0xFFFF);
    const aseprite::Chunk& empty = file->Frames[1].Chunks[0];
    // An empty chunk's size is only its 6-byte header.
    EXPECT_EQ(empty.Size, 6u);
    EXPECT_EQ(empty.Type, 0x2019);
    EXPECT_TRUE(empty.Data.empty());
    // The tags after the empty chunk are still collected.
    ASSERT_EQ(file->Tags.size(), 1u);
    EXPECT_TRUE(file->Frames[2].Chunks.empty());
}

// Tag names across all frames, in the order the file lists them.
std::vector<std::string> tagNames(const aseprite::File& file) {
    std::vector<std::string> names;
    for (const aseprite::Tag& tag : file.Tags) {
        names.push_back(tag.Name);
    }
    return names;
}

TEST(Tags, ComeFromEveryTagsChunkInFrameThenChunkOrder) {
    // Tags "A" and "B" share a chunk, "C" comes after a layer chunk, frame 1 is empty and "D" is
    // in frame 2. The expected order shows that tags from all chunks of all frames are gathered in
    // file order.
    auto file = aseprite::ParseFile(sw::WriteSprite(
        {.width = 2,
         .height = 2,
         .frames = {frameWith({sw::TagsChunk({{.name = "A"}, {.name = "B"}}), sw::LayerChunk("L"),
                               sw::TagsChunk({{.name = "C"}})}),
                    frameWith({}), frameWith({sw::TagsChunk({{.name = "D"}})})}}));
    ASSERT_TRUE(file) << file.error().Text();
    EXPECT_EQ(tagNames(*file), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST(Tags, KeepEveryFieldAsStored) {
    // Nothing is validated or normalised. The second tag has from > to and a direction of 200; the
    // third keeps its spaces and tab. The fourth holds a NUL, control bytes and high bytes; the
    // "s" suffix keeps everything after the embedded NUL in the string. The fifth holds a
    // multi-byte UTF-8 letter, and the sixth a 300-character name, longer than 255.
    const std::vector<sw::TagSpec> stored = {
        {.name = "Walk", .from = 6, .to = 13, .direction = 2, .repeat = 3, .color = {1, 2, 3}},
        {.name = "",
         .from = 9,
         .to = 4,
         .direction = 200,
         .repeat = 0xFFFF,
         .color = {255, 0, 128}},
        {.name = " walk \t", .from = 0xFFFF, .to = 0xFFFF},
        {.name = "\x00\x01\x7F\x80\xFF\"\\"s},
        {.name = "\xC3\x84pfel"},
        {.name = std::string(300, 'x')},
    };
    auto file = aseprite::ParseFile(
        sw::WriteSprite({.width = 2, .height = 2, .frames = {frameWith({sw::TagsChunk(stored)})}}));
    ASSERT_TRUE(file) << file.error().Text();
    ASSERT_EQ(file->Tags.size(), stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE("tag " + std::to_string(i));
        const aseprite::Tag& tag = file->Tags[i];
        EXPECT_EQ(tag.Name, stored[i].name);
        EXPECT_EQ(tag.FromFrame, stored[i].from);
        EXPECT_EQ(tag.ToFrame, stored[i].to);
        EXPECT_EQ(tag.Direction, stored[i].direction);
        EXPECT_EQ(tag.Repeat, stored[i].repeat);
        EXPECT_EQ(tag.Color, stored[i].color);
    }
}

struct MalformedTagsCase {
    std::string name;
    sw::Bytes body;
};

void PrintTo(const MalformedTagsCase& c, std::ostream* os) {
    *os << c.name;
}

class MalformedTags : public testing::TestWithParam<MalformedTagsCase> {};

// A complete first tag in a broken chunk is dropped too; chunks around it are not affected.
TEST_P(MalformedTags, AddNoTagsAndDoNotStopTheLoad) {
    // A well-formed chunk before and after the broken one shows that only the broken chunk's tags
    // are lost and the load goes on.
    auto file = aseprite::ParseFile(
        sw::WriteSprite({.width = 2,
                         .height = 2,
                         .frames = {frameWith({sw::TagsChunk({{.name = "Before"}}),
                                               sw::Chunk(aseprite::ChunkTypeTags, GetParam().body),
                                               sw::TagsChunk({{.name = "After"}})})}}));
    ASSERT_TRUE(file) << file.error().Text();
    EXPECT_EQ(tagNames(*file), (std::vector<std::string>{"Before", "After"}));
}

sw::Bytes withoutLast(sw::Bytes bytes, size_t count) {
    // Drops the last count bytes; count must not exceed the size.
    return firstBytes(bytes, bytes.size() - count);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, MalformedTags,
    testing::Values(
        MalformedTagsCase{"EmptyBody", {}}, MalformedTagsCase{"OneByteBody", {1}},
        MalformedTagsCase{"MoreTagsPromisedThanHeld", sw::TagsBody({{.name = "Lost"}}, 2)},
        MalformedTagsCase{"NameLongerThanTheBody",
                          sw::TagsBody({{.name = "Lost"}, {.name = "Cut", .nameLength = 40}})},
        MalformedTagsCase{"EntryCutInsideItsFixedPart",
                          withoutLast(sw::TagsBody({{.name = "Lost"}, {.name = ""}}), 3)}),
    [](const testing::TestParamInfo<MalformedTagsCase>& info) { return info.param.name; });

TEST(Tags, BytesAfterTheLastEntryAreIgnored) {
    sw::Bytes body = sw::TagsBody({{.name = "Idle", .to = 3}});
    // Five bytes after the one declared entry; the reader stops at the tag count, so they neither
    // fail the chunk nor form a tag.
    body.insert(body.end(), {9, 9, 9, 9, 9});
    auto file = aseprite::ParseFile(sw::WriteSprite(
        {.width = 2, .height = 2, .frames = {frameWith({sw::Chunk(0x2018, body)})}}));
    ASSERT_TRUE(file) << file.error().Text();
    EXPECT_EQ(tagNames(*file), std::vector<std::string>{"Idle"});
}

std::filesystem::path tempPath(const std::string& name) {
    // The process id in the name keeps test processes that run at the same time from sharing a
    // file.
    return std::filesystem::temp_directory_path() /
           ("quell-reader-" + std::to_string(::getpid()) + "-" + name);
}

TEST(LoadFile, ReadsTheFileAsParseFileDoes) {
    const std::filesystem::path path = tempPath("fixture.aseprite");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(fixture.data()), static_cast<long>(fixture.size()));
    auto loaded = aseprite::LoadFile(path.string());
    // Removed before the assertions, so a failing check does not leave the file behind.
    std::filesystem::remove(path);
    auto parsed = aseprite::ParseFile(fixture);
    ASSERT_TRUE(loaded) << loaded.error().Text();
    // Loading from disk must give the same File as parsing the same bytes in memory.
    EXPECT_EQ(*loaded, *parsed);
}

TEST(LoadFile, WrapsTheSystemErrorWhenTheFileCannotBeRead) {
    const std::string missing = tempPath("missing.aseprite").string();
    const std::string directory = std::filesystem::temp_directory_path().string();
    // One path that does not exist and one that is a directory; the reason text must appear in the
    // message.
    for (const auto& [path, reason] : {std::pair{missing, "No such file or directory"},
                                       std::pair{directory, "Is a directory"}}) {
        auto file = aseprite::LoadFile(path);
        ASSERT_FALSE(file) << path;
        const quell::Error& error = file.error();
        // rfind with position 0 can only match at the start, so this checks that the text begins
        // with the prefix.
        EXPECT_EQ(error.Text().rfind("failed to read file: ", 0), 0u) << error.Text();
        EXPECT_NE(error.Text().find(path), std::string::npos) << error.Text();
        EXPECT_NE(error.Text().find(reason), std::string::npos) << error.Text();
        EXPECT_EQ(error.Kind(), aseprite::ErrorReadFile);
        ASSERT_NE(error.Cause(), nullptr);
        // The outer error adds only the prefix; the rest of the text is the cause's own.
        EXPECT_EQ("failed to read file: " + error.Cause()->Text(), error.Text());
        // An unreadable file must not be reported as a file that ended early.
        EXPECT_FALSE(testkit::HasKind(error, aseprite::ErrorEOF));
    }
}

TEST(LoadFile, PassesParseErrorsThroughUnwrapped) {
    const std::filesystem::path path = tempPath("short.aseprite");
    // Three bytes end inside the 4-byte first header field, hence "unexpected EOF".
    std::ofstream(path, std::ios::binary).write("\x01\x02\x03", 3);
    auto file = aseprite::LoadFile(path.string());
    std::filesystem::remove(path);
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error().Text(), "failed to read header: unexpected EOF");
    // A parse failure from LoadFile has the same chain as from ParseFile, with no "failed to read
    // file" layer around it.
    EXPECT_EQ(kindChain(file.error()),
              (std::vector{aseprite::ErrorReadHeader, aseprite::ErrorUnexpectedEOF}));
}

struct CanvasCase {
    uint16_t width;
    uint16_t height;
    bool loads;
};

TEST(Reader, RefusesCanvasesAboveTwoToThe26Pixels) {
    // The limit is 67,108,864 pixels. 8192 x 8192 is exactly that and loads. 65535 x 1024 =
    // 67,107,840 loads. 65535 x 1025 = 67,173,375 and 65535 x 65535 = 4,294,836,225 are refused. A
    // zero width makes zero pixels and loads.
    for (const CanvasCase& c : {CanvasCase{8192, 8192, true}, CanvasCase{65535, 1024, true},
                                CanvasCase{65535, 1025, false}, CanvasCase{65535, 65535, false},
                                CanvasCase{0, 65535, true}}) {
        auto file = aseprite::ParseFile(sw::WriteSprite({.width = c.width, .height = c.height}));
        EXPECT_EQ(bool(file), c.loads) << c.width << "x" << c.height;
        if (!file) {
            EXPECT_EQ(file.error().Kind(), aseprite::ErrorCanvasTooLarge);
        }
    }
}

sw::Bytes hugeCelOnSmallCanvas() {
    // The cel claims 65535 x 65535 pixels on a 16 x 16 canvas but carries only 64 pixel bytes.
    return sw::WriteSprite({.width = 16,
                            .height = 16,
                            .frames = {frameWith({sw::CompressedCelChunk(
                                {.width = 65535, .height = 65535, .pixels = sw::Bytes(64, 7)})})}});
}

// A 1 x 1 cel whose stream inflates to 16 MiB of zeros.
sw::Bytes inflationBomb() {
    // 16 << 20 zero bytes compress to a stream far smaller than what it inflates to.
    return sw::WriteSprite(
        {.width = 16,
         .height = 16,
         .frames = {frameWith({sw::CompressedCelChunk(
             {.width = 1, .height = 1, .stream = sw::Deflate(sw::Bytes(16 << 20, 0))})})}});
}

sw::Bytes hostileCounts() {
    // The canvas is exactly at the pixel limit and is accepted. The file claims 65535 frames and
    // 0xFFFFFFFF chunks in its first frame but holds only two empty chunks, so the load runs out
    // of input right after them.
    sw::Bytes bytes =
        sw::WriteSprite({.width = 8192,
                         .height = 8192,
                         .frames = {{.chunks = {sw::Chunk(0x2004, {}), sw::Chunk(0x2004, {})},
                                     .newChunks = 0xFFFFFFFF}},
                         .frameCount = 0xFFFF});
    return bytes;
}

// What is not a regular file, or is larger than any sprite file, is refused before a byte is read:
// a FIFO would block the read and /dev/zero would never end.
TEST(LoadFile, RefusesWhatIsNotARegularFileOrTooLargeBeforeReading) {
    const std::filesystem::path fifo = tempPath("fifo.aseprite");
    // A FIFO in the temporary directory; opening it for reading would wait for a writer.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path huge = tempPath("huge.aseprite");
    std::ofstream(huge).close();
    // One byte more than MaxFileBytes, so the size check is hit: 268,435,457 against 268,435,456.
    std::filesystem::resize_file(huge, aseprite::MaxFileBytes + 1);  // sparse: nothing is written
    const std::string hugeText = "read " + huge.string() + ": 268435457 bytes is more than the " +
                                 "268435456 a sprite file may have";
    const std::vector<std::tuple<std::string, std::string, std::string_view>> cases = {
        {fifo.string(), "read " + fifo.string() + ": not a regular file",
         aseprite::ErrorNotRegularFile},
        {"/dev/zero", "read /dev/zero: not a regular file", aseprite::ErrorNotRegularFile},
        {huge.string(), hugeText, aseprite::ErrorFileTooLarge},
    };
    for (const auto& [path, text, kind] : cases) {
        auto file = aseprite::LoadFile(path);
        ASSERT_FALSE(file) << path;
        // Each refusal is wrapped once in the "failed to read file" error, with a chain of exactly
        // two kinds.
        EXPECT_EQ(file.error().Text(), "failed to read file: " + text);
        EXPECT_EQ(kindChain(file.error()),
                  (std::vector<std::string_view>{aseprite::ErrorReadFile, kind}));
    }
    std::filesystem::remove(fifo);
    std::filesystem::remove(huge);
}

TEST(Reader, HostileFilesFailQuicklyWithoutLargeAllocations) {
    // Each input declares a huge count or size while holding little data. One claims 2^32 - 1
    // chunks, another a chunk size of 0xFFFFFFFF. The tags case promises 65535 tags, each with a
    // 65535-byte name. The last two are the oversized cel and the inflation bomb.
    const std::vector<std::pair<std::string, sw::Bytes>> hostile = {
        {"65535 frames, 2^32-1 chunks", hostileCounts()},
        {"chunk of 4 GiB",
         sw::WriteSprite({.width = 2,
                          .height = 2,
                          .frames = {frameWith({sw::Chunk(0x2004, sw::Bytes(10), 0xFFFFFFFF)})}})},
        {"65535 tags with 65535-byte names",
         sw::WriteSprite(
             {.width = 2,
              .height = 2,
              .frames = {frameWith({sw::Chunk(
                  0x2018, sw::TagsBody({{.name = "x", .nameLength = 0xFFFF}}, 0xFFFF))})}})},
        {"65535 x 65535 cel", hugeCelOnSmallCanvas()},
        {"inflation bomb", inflationBomb()},
    };
    for (const auto& [name, bytes] : hostile) {
        SCOPED_TRACE(name + ", " + std::to_string(bytes.size()) + " bytes");
        // Every input stays under 64 KiB, so any large allocation can only come from a trusted
        // size field, not from the data itself.
        ASSERT_LT(bytes.size(), 64u << 10);
        const auto start = std::chrono::steady_clock::now();
        // Cleared just before parsing, so allocations made while building the inputs are not
        // counted.
        allocation_probe::Reset();
        auto file = aseprite::ParseFile(bytes);
        // Inputs that still load must compose every frame; those that fail skip this loop.
        for (size_t i = 0; file && i < file->Frames.size(); ++i) {
            EXPECT_TRUE(file->GetFrameImage(static_cast<int64_t>(i)));
        }
        // Below 1 MiB for any single request, while the declared sizes above would ask for
        // gigabytes.
        EXPECT_LT(allocation_probe::LargestRequest(), size_t{1} << 20);
        // Wall time covers parsing and composing together.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
}

}  // namespace
