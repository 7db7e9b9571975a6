// sprite-info as an artist runs it: its JSON, its exports and its errors, on fixtures written by
// the sprite writer and on every editor-made sample file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "aseprite/aseprite.h"
#include "aseprite/file_kind.h"
#include "json.h"
#include "png_reader.h"
#include "sheet.h"
#include "sprite_info_fixture.h"
#include "sprite_writer.h"

namespace sw = spritewriter;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// The samples folder comes from the QUELL_SAMPLES_DIR macro; HandlesEveryEditorSample expects
// exactly ten .aseprite files in it.
const fs::path samples = QUELL_SAMPLES_DIR;
using spriteinfotest::SpriteInfo;

// Two frames, every chunk of a size fixed by the format (a raw cel rather than a compressed one).
sw::Bytes jsonFixture() {
    // Frame 0 sets no duration, so the JSON shows the default of 100 ms for it. Frame 1's 0x2020
    // chunk has no payload, so it is a bare chunk header. The JSON and listing tests both read
    // this fixture, so any field changed here changes sizes and text in both expectations.
    return sw::WriteSprite(
        {.width = 3,
         .height = 2,
         .frames = {{.chunks = {sw::TagsChunk({{.name = "Walk",
                                                .from = 0,
                                                .to = 1,
                                                .direction = 2,
                                                .repeat = 3,
                                                .color = {1, 2, 3}}}),
                                sw::RawCelChunk(
                                    {.width = 1, .height = 1, .pixels = {1, 2, 3, 4}})}},
                    {.duration = 50, .chunks = {sw::Chunk(0x2020, {})}}},
         .gridX = -3});
}

// The whole of stdout is compared byte for byte, so the key order and the ", " and ": " separators
// are part of what the program promises, not just the values.
TEST_F(SpriteInfo, JsonHasEveryRecordFieldInOrder) {
    const Outcome result = Run({"--json", Write("fixture.aseprite", jsonFixture())});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The sizes add up. Frame 0 is 85 = 16 + 39 + 30 and frame 1 is 22 = 16 + 6, so each frame
    // carries 16 bytes beyond its chunks. FileSize is 235 = 128 + 85 + 22. Chunk types print in
    // decimal: 8216, 8197 and 8224 are 0x2018, 0x2005 and 0x2020.
    EXPECT_EQ(result.out,
              R"({"header": {"FileSize": 235, "MagicNumber": 42464, "Frames": 2, "Width": 3, )"
              R"("Height": 2, "ColorDepth": 32, "Flags": 1, "Speed": 100, "Transparent": 0, )"
              R"("Colors": 0, "PixelWidth": 1, "PixelHeight": 1, "GridX": -3, "GridY": 0, )"
              R"("GridWidth": 16, "GridHeight": 16}, "frames": [{"BytesInFrame": 85, )"
              R"("MagicNumber": 61946, "OldChunks": 2, "Duration": 100, "NewChunks": 2, )"
              R"("chunks": [{"type": 8216, "size": 39}, {"type": 8197, "size": 30}]}, )"
              R"({"BytesInFrame": 22, "MagicNumber": 61946, "OldChunks": 1, "Duration": 50, )"
              R"("NewChunks": 1, "chunks": [{"type": 8224, "size": 6}]}], "tags": [{"name": )"
              R"("Walk", "from": 0, "to": 1, "direction": 2, "repeat": 3, "color": [1, 2, 3]}]})"
              "\n");
}

// Undoes the escapes a JSON string may hold in this output: \uXXXX below 0x100, \" and \\.
std::string unescapeJsonString(const std::string& literal) {
    // The loop starts at 1 and stops before the last character, which drops the enclosing quotes.
    // A backslash followed by anything other than 'u' yields the next character as it stands,
    // which is right for \" and \\.
    std::string bytes;
    for (size_t i = 1; i + 1 < literal.size(); ++i) {
        if (literal[i] != '\\') {
            bytes += literal[i];
        } else if (literal[i + 1] == 'u') {
            bytes += static_cast<char>(std::stoi(literal.substr(i + 2, 4), nullptr, 16));
            i += 5;
        } else {
            bytes += literal[++i];
        }
    }
    return bytes;
}

// The escaper is checked three ways: on a hand-written mix, on all 256 byte values (printable
// output that decodes back exactly), and end to end through a tag name in a real run.
TEST_F(SpriteInfo, JsonTagNamesGiveBackTheirExactBytes) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) {
        everyByte += static_cast<char>(b);
    }
    EXPECT_EQ(spriteinfo::JsonString("\x00\x1f \x7f\x80\xff\"\\A~"s),
              R"("\u0000\u001f \u007f\u0080\u00ff\"\\A~")");
    const std::string literal = spriteinfo::JsonString(everyByte);
    for (char ch : literal) {
        const auto byte = static_cast<uint8_t>(ch);
        // ASSERT stops at the first raw byte found, so a failure reports one offending value
        // instead of flooding the log.
        ASSERT_TRUE(byte >= 0x20 && byte <= 0x7E) << "raw byte " << int(byte) << " in the output";
    }
    // This round trip holds only if every escape in the output is of the three kinds
    // unescapeJsonString knows.
    EXPECT_EQ(unescapeJsonString(literal), everyByte);

    const Outcome result = Run(
        {"--json",
         Write("odd.aseprite",
               sw::WriteSprite({.width = 1,
                                .height = 1,
                                .frames = {{.chunks = {sw::TagsChunk({{.name = everyByte}})}}}}))});
    ASSERT_EQ(result.status, 0) << result.err;
    // The name is matched followed by a comma because "name" comes first in each tag object,
    // before "from", as in the full JSON above.
    EXPECT_NE(result.out.find(R"("name": )" + literal + ","), std::string::npos) << result.out;
}

// Both frames use the same 2x2 pixels on a 3x2 canvas. Frame 1 moves the cel one column right with
// opacity 200. The two composed canvases therefore differ, and both the offset and the opacity
// blending reach the exported bytes.
sw::Bytes twoFrames() {
    const sw::Bytes pixels = {255, 0, 0, 255, 10, 20, 30, 128, 0, 0, 0, 0, 9, 9, 9, 1};
    return sw::WriteSprite(
        {.width = 3,
         .height = 2,
         .frames = {
             {.chunks = {sw::CompressedCelChunk({.width = 2, .height = 2, .pixels = pixels})}},
             {.chunks = {sw::CompressedCelChunk(
                  {.x = 1, .opacity = 200, .width = 2, .height = 2, .pixels = pixels})}}}});
}

// The expected pixels come from the library's own GetFrameImage. This checks that --raw and --png
// export exactly the composed canvas, not the cel's pixels or a canvas cropped to the cel.
TEST_F(SpriteInfo, FrameExportsHoldTheComposedCanvas) {
    const sw::Bytes bytes = twoFrames();
    const std::string sprite = Write("two.aseprite", bytes);
    auto file = aseprite::ParseFile(bytes);
    ASSERT_TRUE(file);
    for (int frame : {0, 1}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const aseprite::Picture composed = *file->GetFrameImage(frame);

        const Outcome raw =
            Run({"--frame", std::to_string(frame), "--raw", Path("f.rgba"), sprite});
        // A successful raw export prints nothing on either stream.
        ASSERT_EQ(raw.status, 0) << raw.err;
        EXPECT_EQ(raw.out + raw.err, "");
        const std::string rawBytes = Slurp(Path("f.rgba"));
        EXPECT_EQ(sw::Bytes(rawBytes.begin(), rawBytes.end()), composed.Pixels);

        // --frame comes after --png here but before --raw above, so option order on the command
        // line must not matter.
        const Outcome png = Run({"--png", Path("f.png"), "--frame", std::to_string(frame), sprite});
        ASSERT_EQ(png.status, 0) << png.err;
        auto decoded = testpng::ReadPng(Path("f.png"));
        ASSERT_TRUE(decoded) << decoded.error().Text();
        EXPECT_EQ(decoded->Width, 3);
        EXPECT_EQ(decoded->Height, 2);
        EXPECT_EQ(decoded->Pixels, composed.Pixels);
    }
}

// Only these pieces must appear, so other listing lines can change freely. Each piece traces to
// jsonFixture: "2 chunks" but "1 chunk", grid X -3, tag direction 2 shown as ping-pong, and colour
// {1, 2, 3} as #010203.
TEST_F(SpriteInfo, ListingNamesChunksAndTags) {
    const Outcome result = Run({Write("fixture.aseprite", jsonFixture())});
    ASSERT_EQ(result.status, 0) << result.err;
    for (const std::string line :
         {"3x2 pixels, 32 bits per pixel, 2 frames, 1 tag\n", "GridX        -3",
          "Frame 0: 100 ms, 2 chunks", "Frame 1: 50 ms, 1 chunk (", "0x2018 tags", "0x2005 cel",
          "raw image 1x1, layer 0 at (0, 0)", "0x2020 user data", "\"Walk\"",
          "frames 0-1, ping-pong, repeat 3, colour #010203"}) {
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
    }
}

// A failure case names its arguments and the reason expected on stderr. It also gives the exit
// status (1 by default) and the stdout expected (empty by default).
struct FailureCase {
    std::string name;
    std::vector<std::string>
        args;             // "{sprite}" stands for a good sprite file, "{dir}" for a folder
    std::string message;  // the first line on stderr, after "sprite-info: "
    bool usage;           // whether the usage follows
    int status = 1;       // 2: a wrong command line, or a check that could not be made
    std::string out = "";
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class Failures : public SpriteInfo, public testing::WithParamInterface<FailureCase> {};

// Every run writes the same set of odd files into the test's folder, so a case only names the one
// it needs.
TEST_P(Failures, ExitWithTheirStatusAndTheReason) {
    const FailureCase& c = GetParam();
    const std::string sprite = Write("good.aseprite", twoFrames());
    Write("cut.aseprite", {1, 2, 3});
    // Width 0 with one frame is the canvas refused as a 0x2 PNG. none has no frames, one has one
    // empty frame, and zero has no bytes at all.
    Write("empty.aseprite", sw::WriteSprite({.width = 0, .height = 2, .frames = {{}}}));
    Write("none.aseprite", sw::WriteSprite({.width = 2, .height = 2}));
    Write("one.aseprite", sw::WriteSprite({.width = 2, .height = 2, .frames = {{}}}));
    Write("zero.aseprite", {});
    Write("picture.aseprite", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13});
    Write("notes.aseprite", sw::Bytes(200, 'x'));
    Write("unknown.aseprite", sw::Bytes(200, 0x01));
    Write("sound.aseprite", {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0});
    std::vector<std::string> args;
    for (std::string arg : c.args) {
        // Path("") is the folder with a trailing separator, so "{dir}out" becomes a file inside
        // it. Only the first occurrence per argument is replaced, which is enough because no
        // argument holds two.
        for (const auto& [from, to] : {std::pair{"{sprite}"s, sprite}, {"{dir}"s, Path("")}}) {
            if (const size_t at = arg.find(from); at != std::string::npos) {
                arg.replace(at, from.size(), to);
            }
        }
        args.push_back(arg);
    }
    // Messages and expected stdout may name the folder more than once, so every occurrence is
    // replaced there.
    auto withDir = [&](std::string text) {
        for (size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at)) {
            text.replace(at, 5, Path(""));
        }
        return text;
    };
    const std::string message = withDir(c.message);
    const Outcome result = Run(args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, withDir(c.out));
    // Only stderr's first line is compared, since the usage text may follow it; whether usage
    // appears is checked on its own below.
    const std::string firstLine = result.err.substr(0, result.err.find('\n'));
    EXPECT_EQ(firstLine, "sprite-info: " + message);
    EXPECT_EQ(result.err.find("usage: sprite-info") != std::string::npos, c.usage) << result.err;
}

// Status 1 covers failures while doing the work. Status 2 covers a wrong command line and a
// --check that could not be made. With --json and --check, the error is also printed to stdout as
// JSON, with "file" null when the command line itself was wrong.
INSTANTIATE_TEST_SUITE_P(
    SpriteInfo, Failures,
    testing::Values(
        FailureCase{"MissingFile",
                    {"{dir}missing.aseprite"},
                    "failed to read file: open {dir}missing.aseprite: No such file or directory",
                    false},
        FailureCase{"BrokenFile",
                    {"{dir}cut.aseprite"},
                    "{dir}cut.aseprite: too short for an Aseprite sprite (failed to read header: "
                    "unexpected EOF)",
                    false},
        FailureCase{
            "EmptyFile", {"{dir}zero.aseprite"}, "{dir}zero.aseprite: an empty file", false},
        FailureCase{"Picture",
                    {"--json", "{dir}picture.aseprite"},
                    "{dir}picture.aseprite: a PNG picture, not an Aseprite sprite",
                    false},
        FailureCase{"NoSignatureKnown",
                    {"{dir}unknown.aseprite"},
                    "{dir}unknown.aseprite: not an Aseprite sprite (invalid magic number: 101)",
                    false},
        FailureCase{"TextChecked",
                    {"--check", "{dir}notes.aseprite"},
                    "{dir}notes.aseprite: a text file, not an Aseprite sprite",
                    false,
                    2},
        FailureCase{"PictureChecked",
                    {"--check", "{dir}picture.aseprite"},
                    "{dir}picture.aseprite: a PNG picture, not an Aseprite sprite",
                    false,
                    2},
        FailureCase{"SoundChecked",
                    {"--check", "{dir}sound.aseprite"},
                    "{dir}sound.aseprite: an MP3 sound, not an Aseprite sprite",
                    false,
                    2},
        FailureCase{"EmptyFileChecked",
                    {"--check", "{dir}zero.aseprite"},
                    "{dir}zero.aseprite: an empty file",
                    false,
                    2},
        FailureCase{"FrameOutOfRange",
                    {"--frame", "2", "--raw", "{dir}out", "{sprite}"},
                    "frame 2 is out of range: {dir}good.aseprite has frames 0 to 1",
                    false},
        FailureCase{"NegativeFrame",
                    {"--frame", "-1", "--png", "{dir}out.png", "{sprite}"},
                    "frame -1 is out of range: {dir}good.aseprite has frames 0 to 1",
                    false},
        FailureCase{"FrameOfAOneFrameFile",
                    {"--frame", "1", "--png", "{dir}out.png", "{dir}one.aseprite"},
                    "frame 1 is out of range: {dir}one.aseprite has frame 0 only",
                    false},
        FailureCase{"FrameOfAFileWithoutFrames",
                    {"--frame", "0", "--png", "{dir}out.png", "{dir}none.aseprite"},
                    "frame 0 is out of range: {dir}none.aseprite has no frames",
                    false},
        FailureCase{"UnwritableOutput",
                    {"--frame", "0", "--raw", "{dir}no/such/dir/out", "{sprite}"},
                    "cannot write {dir}no/such/dir/out: No such file or directory",
                    false},
        FailureCase{"EmptyCanvasAsPng",
                    {"--frame", "0", "--png", "{dir}out.png", "{dir}empty.aseprite"},
                    "cannot write {dir}out.png: a PNG of 0x2 pixels is not possible",
                    false},
        FailureCase{"SheetWithoutFrames",
                    {"--sheet", "{dir}out.png", "{dir}none.aseprite"},
                    "the file has no frames to show",
                    false},
        FailureCase{"NoArguments", {}, "no sprite file given", true, 2},
        FailureCase{"TwoFiles", {"a", "b"}, "more than one sprite file: a and b", true, 2},
        FailureCase{"UnknownOption", {"--bogus", "{sprite}"}, "unknown option --bogus", true, 2},
        FailureCase{"FrameNotANumber",
                    {"--frame", "2x", "--raw", "out", "{sprite}"},
                    "--frame needs a whole number, not \"2x\"",
                    true,
                    2},
        FailureCase{"OptionWithoutValue", {"{sprite}", "--png"}, "--png needs a value", true, 2},
        FailureCase{"ExportWithoutFrame",
                    {"--png", "out.png", "{sprite}"},
                    "--png and --raw need --frame",
                    true,
                    2},
        FailureCase{"FrameWithoutExport",
                    {"--frame", "0", "{sprite}"},
                    "--frame needs --png or --raw",
                    true,
                    2},
        FailureCase{"TwoOutputs",
                    {"--json", "--sheet", "out.png", "{sprite}"},
                    "choose one of --json, --png, --raw and --sheet",
                    true,
                    2},
        FailureCase{"CharacterWithoutCheck",
                    {"--as", "orc", "{sprite}"},
                    "--as needs --check",
                    true,
                    2},
        FailureCase{"UnknownCharacter",
                    {"--check", "--as", "Orc", "{sprite}"},
                    "--as must be soldier or orc, not \"Orc\"",
                    true,
                    2},
        FailureCase{"CheckWithExport",
                    {"--check", "--sheet", "out.png", "{sprite}"},
                    "--check goes only with --as and --json",
                    true,
                    2},
        FailureCase{"CheckOfBrokenFile",
                    {"--check", "{dir}cut.aseprite"},
                    "{dir}cut.aseprite: too short for an Aseprite sprite (failed to read header: "
                    "unexpected EOF)",
                    false,
                    2},
        FailureCase{"CheckOfMissingFileForScripts",
                    {"--json", "--check", "{dir}missing.aseprite"},
                    "failed to read file: open {dir}missing.aseprite: No such file or directory",
                    false,
                    2,
                    R"({"file": "{dir}missing.aseprite", "error": "failed to read file: open )"
                    R"({dir}missing.aseprite: No such file or directory"})"
                    "\n"},
        FailureCase{"CheckCommandLineWrongForScripts",
                    {"--check", "--json", "--as", "elf", "{sprite}"},
                    "--as must be soldier or orc, not \"elf\"",
                    true,
                    2,
                    R"({"file": null, "error": "--as must be soldier or orc, not \"elf\""})"
                    "\n"},
        FailureCase{"ScaleOutOfRange",
                    {"--sheet", "out.png", "--scale", "5", "{sprite}"},
                    "--scale must be 1 to 4",
                    true,
                    2}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// What a file looks like decides both the message for a file that is not a sprite and which
// existing files an output may replace, so a near miss must not count as a match.
TEST(FileKind, TellsFormatsByTheirFirstBytes) {
    // A sprite from the writer with no frames is still a whole file, so its bytes must be
    // recognised as a sprite.
    const sw::Bytes sprite = sw::WriteSprite({.width = 1, .height = 1});
    // Each entry pairs leading bytes with the description expected; an empty description means no
    // kind is claimed. The s suffix keeps embedded NUL bytes in the strings that contain them.
    const std::vector<std::pair<std::string, std::string_view>> cases = {
        {"", aseprite::KindEmpty},
        {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, aseprite::KindPng},
        {"\x89PNG\r\n"s, ""},  // cut short
        {std::string(sprite.begin(), sprite.end()), aseprite::KindSprite},
        {"\xE0\xA5", ""},  // the sprite's magic number, but not at byte 4
        {"GIF89a", "a GIF picture"},
        {"\xFF\xD8\xFF\xE0", "a JPEG picture"},
        {"ID3\x04", "an MP3 sound"},
        {"\xFF\xFB\x90\x00", "an MP3 sound"},  // a frame without a tag: MPEG-1 layer III
        {"\xFF\xF1\x50\x80", ""},              // the same sync with layer bits 00: AAC, not MP3
        {"RIFF\x24\0\0\0WAVEfmt "s, "a WAV sound"},
        {"RIFF\x24\0\0\0WEBPVP8 "s, "a WebP picture"},
        {"OggS\0\x02", "an Ogg stream"},
        {"PK\x03\x04", "a ZIP archive"},
        {"keep this file\n", aseprite::KindText},
        {"layers: b\xC3\xA4r\r\n\tsword"s, aseprite::KindText},  // UTF-8, tabs, line ends
        {"layers: bodies \xC3"s, aseprite::KindText},  // the start read ends in a character
        {"Gr\xC3"s, ""},                                 // the file ends in one
        {"text\0with a NUL"s, ""},
        {"Gr\xC3\x28"s, ""},  // a lead byte without its continuation
        {"\x01\x02\x03"s, ""},
    };
    // Each case goes through KindOfBytes as a span of bytes, and a mismatch prints the input in
    // escaped form.
    for (const auto& [bytes, kind] : cases) {
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        EXPECT_EQ(aseprite::KindOfBytes({data, bytes.size()}), kind)
            << testing::PrintToString(bytes);
    }
}

// Six empty frames with the tags in frame 0's chunk. The writer's output is parsed back and
// dereferenced at once, so it is expected to parse.
aseprite::File sixFrames(std::vector<sw::TagSpec> tags) {
    std::vector<sw::FrameSpec> frames(6);
    frames[0].chunks.push_back(sw::TagsChunk(tags));
    return *aseprite::ParseFile(sw::WriteSprite({.width = 2, .height = 2, .frames = frames}));
}

// Walk 1-2 gives frames 1 and 2, and Idle 0-0 gives frame 0. Backwards 4-2 has from after to, so
// it keeps its row and label but shows no frames. Tail 5-9 is cut to frame 5, the last. Frames 3
// and 4, in no tag, form a final "untagged 3-4" row.
TEST(SpriteSheet, HasARowPerTagThenTheUntaggedFrames) {
    const std::vector<spriteinfo::SheetRow> rows =
        spriteinfo::SheetRows(sixFrames({{.name = "Walk", .from = 1, .to = 2},
                                         {.name = "Idle", .from = 0, .to = 0},
                                         {.name = "Backwards", .from = 4, .to = 2},
                                         {.name = "Tail", .from = 5, .to = 9}}));
    std::vector<std::pair<std::string, std::vector<int>>> got;
    for (const spriteinfo::SheetRow& row : rows) {
        got.emplace_back(row.label, row.frames);
    }
    const std::vector<std::pair<std::string, std::vector<int>>> expected = {
        {"Walk 1-2", {1, 2}}, {"Idle 0-0", {0}},        {"Backwards 4-2", {}},
        {"Tail 5-9", {5}},    {"untagged 3-4", {3, 4}},
    };
    EXPECT_EQ(got, expected);
    // With no tags every frame is untagged, and that row comes last. A tag covering all six frames
    // leaves no untagged row, so only one row results.
    EXPECT_EQ(spriteinfo::SheetRows(sixFrames({})).back().label, "untagged 0-5");
    EXPECT_EQ(spriteinfo::SheetRows(sixFrames({{.from = 0, .to = 5}})).size(), 1u);
}

// Small sprites get scale 4, 100x100 gets 2, and larger ones get 1. A 0x0 canvas still gets 4
// rather than failing.
TEST(SpriteSheet, EnlargesSmallSpritesMore) {
    EXPECT_EQ(spriteinfo::AutoSheetScale(16, 16), 4);
    EXPECT_EQ(spriteinfo::AutoSheetScale(64, 32), 4);
    EXPECT_EQ(spriteinfo::AutoSheetScale(100, 100), 2);
    EXPECT_EQ(spriteinfo::AutoSheetScale(100, 130), 1);
    EXPECT_EQ(spriteinfo::AutoSheetScale(512, 512), 1);
    EXPECT_EQ(spriteinfo::AutoSheetScale(0, 0), 4);
}

// Each frame is one solid colour that appears nowhere else on the sheet, so counting its pixels
// shows every frame enlarged whole, once per row that holds it.
TEST_F(SpriteInfo, SheetShowsEveryFrameOfEveryRowEnlarged) {
    // Four 5x3 frames, each one solid colour. Run covers frames 1-2 and Start covers 0-1, so frame
    // 1 appears in two rows and frame 3 only in the untagged row.
    const std::vector<std::array<uint8_t, 4>> colours = {
        {200, 0, 0, 255}, {0, 150, 0, 255}, {0, 0, 190, 255}, {120, 0, 120, 255}};
    std::vector<sw::FrameSpec> frames;
    for (const auto& colour : colours) {
        sw::Bytes pixels;
        for (int i = 0; i < 5 * 3; ++i) {
            pixels.insert(pixels.end(), colour.begin(), colour.end());
        }
        frames.push_back(
            {.chunks = {sw::CompressedCelChunk({.width = 5, .height = 3, .pixels = pixels})}});
    }
    frames[0].chunks.push_back(sw::TagsChunk(
        {{.name = "Run", .from = 1, .to = 2}, {.name = "Start", .from = 0, .to = 1}}));
    const std::string sprite =
        Write("sheet.aseprite", sw::WriteSprite({.width = 5, .height = 3, .frames = frames}));
    // An explicit --scale 3 replaces the automatic scale, so the pixel counts below are fixed.
    const Outcome result = Run({"--sheet", Path("sheet.png"), "--scale", "3", sprite});
    ASSERT_EQ(result.status, 0) << result.err;
    auto sheet = testpng::ReadPng(Path("sheet.png"));
    ASSERT_TRUE(sheet) << sheet.error().Text();
    // Pixels are counted by colour, not by position, so the order and layout of rows on the sheet
    // do not matter to this test.
    std::map<std::array<uint8_t, 4>, int> counts;
    for (size_t p = 0; p < sheet->Pixels.size(); p += 4) {
        ++counts[{sheet->Pixels[p], sheet->Pixels[p + 1], sheet->Pixels[p + 2],
                  sheet->Pixels[p + 3]}];
    }
    // Each 5x3 frame enlarged 3 times each way covers 15 x 9 = 135 pixels.
    const int enlarged = 5 * 3 * 3 * 3;
    EXPECT_EQ(counts[colours[0]], enlarged);      // Start
    EXPECT_EQ(counts[colours[1]], 2 * enlarged);  // Run and Start
    EXPECT_EQ(counts[colours[2]], enlarged);      // Run
    EXPECT_EQ(counts[colours[3]], enlarged);      // untagged
}

// Two frames of 8192x8192 pixels must be refused with status 1, and no sheet file may be left.
// This shows the size check runs before anything is composed or written.
TEST_F(SpriteInfo, SheetTooLargeIsRefusedBeforeComposing) {
    const std::string sprite = Write(
        "huge.aseprite", sw::WriteSprite({.width = 8192, .height = 8192, .frames = {{}, {}}}));
    const Outcome result = Run({"--sheet", Path("sheet.png"), sprite});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("is too large"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(Path("sheet.png")));
}

// Every sample must list, give JSON, export frame 0 and make a sheet. The last two are checked by
// decoding the PNG that was written.
TEST_F(SpriteInfo, HandlesEveryEditorSample) {
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(samples)) {
        if (entry.path().extension() != ".aseprite") {
            continue;
        }
        ++seen;
        const std::string sprite = entry.path().string();
        SCOPED_TRACE(sprite);
        const Outcome listing = Run({sprite});
        EXPECT_EQ(listing.status, 0) << listing.err;
        // rfind with position 0 only matches at the start, so this checks that the listing begins
        // with the sprite's path and ": ".
        EXPECT_EQ(listing.out.rfind(sprite + ": ", 0), 0u);
        const Outcome json = Run({"--json", sprite});
        EXPECT_EQ(json.status, 0) << json.err;
        EXPECT_EQ(json.out.rfind("{\"header\": {\"FileSize\": ", 0), 0u);
        // Per jsonFixture, the JSON's last key is "tags" with an array value, so whole output ends
        // "]}" plus a newline.
        EXPECT_EQ(json.out.substr(json.out.size() - 3), "]}\n");
        const Outcome frame = Run({"--frame", "0", "--png", Path("frame.png"), sprite});
        EXPECT_EQ(frame.status, 0) << frame.err;
        EXPECT_TRUE(testpng::ReadPng(Path("frame.png")));
        const Outcome sheet = Run({"--sheet", Path("sheet.png"), sprite});
        EXPECT_EQ(sheet.status, 0) << sheet.err;
        EXPECT_TRUE(testpng::ReadPng(Path("sheet.png")));
    }
    // Counting the samples stops a missing or emptied folder from passing with no checks run.
    EXPECT_EQ(seen, 10);
}

}  // namespace
