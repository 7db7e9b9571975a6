// The sprite check: each rule on a small fixture that shows it, the frames the game shows, and the
// program on the game's own art (clean) and on editor-made samples (findings, exit status 1).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "aseprite/aseprite.h"
#include "character.h"
#include "character_choice.h"
#include "check.h"
#include "sprite_info_fixture.h"
#include "sprite_writer.h"

namespace sw = spritewriter;
namespace fs = std::filesystem;
using spriteinfo::CharacterOrc;
using spriteinfo::CharacterSoldier;
using namespace std::string_literals;

namespace {

// The layer flag the tests use for a layer shown in the editor. A layer given flags 0 is hidden,
// and the reference-layer case adds 64 to this flag.
constexpr uint16_t visible = 1;

// Builds a layer chunk (type 0x2004) holding both bytes of flags, then type at offset 2, child
// level at 4, blend mode at 10, opacity at 12 and the length-prefixed name at 16. The tests pass
// type 1 for a group and level 1 for a layer inside the group above it. Blend 0 and opacity 255
// raise no finding.
sw::Bytes layer(const std::string& name, uint16_t flags = visible, uint16_t type = 0,
                uint16_t level = 0, uint16_t blend = 0, uint8_t opacity = 255) {
    sw::Bytes body = {uint8_t(flags), uint8_t(flags >> 8), uint8_t(type), 0, uint8_t(level), 0,
                      0, 0, 0, 0, uint8_t(blend), 0, opacity, 0, 0, 0,
                      uint8_t(name.size()), 0};
    body.insert(body.end(), name.begin(), name.end());
    return sw::Chunk(0x2004, body);
}

// A solid block of `width` x `height` opaque pixels with its top-left corner at (x, y).
sw::Bytes block(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t onLayer = 0) {
    sw::Bytes pixels;
    // Each of the width x height pixels gets the same four bytes, so the 10 x 20 figure is 200
    // pixels and 800 bytes.
    for (int i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), {90, 60, 30, 255});
    }
    return sw::CompressedCelChunk(
        {.layer = onLayer, .x = x, .y = y, .width = width, .height = height, .pixels = pixels});
}

// A figure standing where the game wants it: feet on row 57, centred on column 50's left edge.
sw::Bytes standing(uint16_t onLayer = 0) { return block(45, 38, 10, 20, onLayer); }

// Holds a test sprite's settings apart from its bytes, so a test can change frames or header
// fields before File() writes and parses them. size is both width and height: 100 raises no
// canvas-size finding and 64 does. depth 32 is RGBA and 8 is indexed colour. With flags 1 the
// check reports layer opacity and with 0 it does not. Group opacity is reported with 3 and not
// with 1.
struct Sprite {
    std::vector<sw::FrameSpec> frames;
    uint16_t size = 100;
    uint16_t depth = 32;
    uint32_t flags = 1;

    // Each call writes and parses afresh, so a test may change fields and call it again, as the
    // placement tests do.
    aseprite::File File() const {
        return *aseprite::ParseFile(sw::WriteSprite({.width = size,
                                                     .height = size,
                                                     .colorDepth = depth,
                                                     .frames = frames,
                                                     .flags = flags}));
    }
};

// Frames that each show the standing figure, the first one carrying `layers` and `tags`.
Sprite figureFrames(int count, std::vector<sw::Bytes> layers = {layer("body")},
                    std::vector<sw::TagSpec> tags = {}) {
    Sprite sprite;
    // resize makes count default frames. Only frame 0 gets the layer chunks, followed by the tags
    // chunk when there are tags.
    sprite.frames.resize(count);
    sprite.frames[0].chunks = layers;
    if (!tags.empty()) {
        sprite.frames[0].chunks.push_back(sw::TagsChunk(tags));
    }
    // The figure's cel goes last in every frame, on layer 0, so tests can swap it out through
    // chunks.back().
    for (auto& frame : sprite.frames) {
        frame.chunks.push_back(standing());
    }
    return sprite;
}

// A finding cut down to the fields the tests compare. where is the layer name, else the tag name,
// else empty, and looksWrong false marks a note. The defaults let most expected entries give only
// kind, frames and where.
struct Seen {
    std::string kind;
    std::vector<int> frames;
    std::string where;  // the layer or tag, if any
    bool looksWrong = true;
    std::string under = "";                // the layer covered, if any
    std::vector<int64_t> pixels = {};      // the pixels it loses in each frame

    // The defaulted equality compares every field in order, so an expected cover finding must also
    // match the covered layer and the per-frame pixel counts.
    bool operator==(const Seen&) const = default;
};

// Googletest calls this to print a Seen in a failed expectation. It prints kind, frames, place and
// "(note)" for a note, plus the covered layer and its pixel counts when there is one.
void PrintTo(const Seen& s, std::ostream* out) {
    *out << s.kind << " frames";
    for (int f : s.frames) {
        *out << ' ' << f;
    }
    *out << " '" << s.where << "'" << (s.looksWrong ? "" : " (note)");
    if (!s.under.empty()) {
        *out << " over '" << s.under << "', pixels";
        for (int64_t p : s.pixels) {
            *out << ' ' << p;
        }
    }
}

// Runs the check and keeps each finding in the order the report gives, so every expected vector
// lists findings in that order. With no character given, only what holds for both characters is
// checked.
std::vector<Seen> findings(const aseprite::File& file,
                           std::optional<spriteinfo::Character> character = {}) {
    std::vector<Seen> seen;
    for (const spriteinfo::Finding& f : spriteinfo::CheckSprite(file, character).findings) {
        seen.push_back({f.kind, f.frames, f.layer.value_or(f.tag.value_or("")), f.looksWrong,
                        f.lowerLayer.value_or(""), f.pixelsPerFrame});
    }
    return seen;
}

// ---- Layers and cels ----------------------------------------------------------------------------

struct DrawingCase {
    const char* name;
    Sprite sprite;
    std::vector<Seen> expected;
};

// Prints only the case name, so a failure names the case rather than dumping the sprite's bytes.
void PrintTo(const DrawingCase& c, std::ostream* out) { *out << c.name; }

// Parameterised on DrawingCase; the SpriteCheck and LayerCover suites below each instantiate it
// with their own cases.
class Drawing : public testing::TestWithParam<DrawingCase> {};

TEST_P(Drawing, ReportsWhatTheEditorShowsAndTheGameDoesNot) {
    EXPECT_EQ(findings(GetParam().sprite.File()), GetParam().expected);
}

// Three frames of the figure on the given layers, with the extra cel added to frame 1 only, so
// each finding about that cel names frame 1. The default layers make "arm" layer 1.
Sprite withSecondFrameCel(sw::Bytes cel, std::vector<sw::Bytes> layers = {layer("body"),
                                                                         layer("arm")}) {
    Sprite sprite = figureFrames(3, layers);
    sprite.frames[1].chunks.push_back(std::move(cel));
    return sprite;
}

// The layers are "body" 0, the group "gear" 1 and "shield" 2 inside it, with a cel on "shield" in
// frame 1. When both are hidden, only the group is reported; when the group is shown, the hidden
// "shield" is reported.
Sprite hiddenInsideGroup(uint16_t groupFlags, uint16_t layerFlags) {
    Sprite sprite = figureFrames(
        2, {layer("body"), layer("gear", groupFlags, 1), layer("shield", layerFlags, 0, 1)});
    sprite.frames[1].chunks.push_back(block(40, 40, 4, 4, 2));
    return sprite;
}

// One frame whose only layer "body" has the given blend mode and opacity. The header flags decide
// whether its opacity is reported.
Sprite layerSettings(uint32_t headerFlags, uint16_t blend, uint8_t opacity) {
    Sprite sprite = figureFrames(1, {layer("body", visible, 0, 0, blend, opacity)});
    sprite.flags = headerFlags;
    return sprite;
}

// A group at opacity 100 with "body" inside it at level 1.
Sprite groupOpacity(uint32_t headerFlags) {
    Sprite sprite =
        figureFrames(1, {layer("group", visible, 1, 0, 0, 100), layer("body", visible, 0, 1)});
    // Layer 0 is now the group, so the figure's cel is replaced by one on layer 1, "body".
    sprite.frames[0].chunks.back() = standing(1);
    sprite.flags = headerFlags;
    return sprite;
}

// An 8-bit sprite whose 10 x 20 figure is 200 one-byte pixels, all index 3, placed where
// standing() puts it. Its finding names no frame and no layer.
Sprite indexed() {
    Sprite sprite;
    sprite.depth = 8;
    sprite.frames = {{.chunks = {layer("body"),
                                 sw::CompressedCelChunk({.x = 45,
                                                         .y = 38,
                                                         .width = 10,
                                                         .height = 20,
                                                         .pixels = sw::Bytes(200, 3)})}}};
    return sprite;
}

// Each case runs the Drawing test under its own name, which must be unique. A linked cel in frame
// 1 reports linked-cel. One naming layer 7, which does not exist, names the layer "#7". The ZIndex
// case's cel reports both linked-cel and z-index. A hidden layer is reported only when it has
// cels, and opacity only under the header flags that report it.
INSTANTIATE_TEST_SUITE_P(
    SpriteCheck, Drawing,
    testing::Values(
        DrawingCase{"Clean", figureFrames(3), {}},
        DrawingCase{"LinkedCel",
                    withSecondFrameCel(sw::LinkedCelChunk(1, 0, 0, 0)),
                    {{"linked-cel", {1}, "arm"}}},
        DrawingCase{"RawCel",
                    withSecondFrameCel(sw::RawCelChunk(
                        {.layer = 1, .width = 1, .height = 1, .pixels = {1, 2, 3, 255}})),
                    {{"raw-cel", {1}, "arm"}}},
        DrawingCase{"TilemapCel",
                    withSecondFrameCel(sw::Chunk(0x2005, sw::CelBody(1, 0, 0, 255, 3, {}))),
                    {{"tilemap-cel", {1}, "arm"}}},
        DrawingCase{"ZIndex",
                    withSecondFrameCel(sw::Chunk(
                        0x2005, sw::CelBody(1, 0, 0, 255, 1, sw::Bytes{0, 0}, 2))),
                    {{"linked-cel", {1}, "arm"}, {"z-index", {1}, "arm"}}},
        DrawingCase{"CelOfAMissingLayer",
                    withSecondFrameCel(sw::LinkedCelChunk(7, 0, 0, 0)),
                    {{"linked-cel", {1}, "#7"}}},
        DrawingCase{"HiddenLayerWithCels",
                    withSecondFrameCel(block(40, 40, 4, 4, 1), {layer("body"), layer("arm", 0)}),
                    {{"hidden-layer", {1}, "arm"}}},
        DrawingCase{"HiddenLayerWithoutCels", figureFrames(2, {layer("body"), layer("sketch", 0)}),
                    {}},
        DrawingCase{"HiddenGroupOnce", hiddenInsideGroup(0, 0), {{"hidden-layer", {1}, "gear"}}},
        DrawingCase{"HiddenInVisibleGroup",
                    hiddenInsideGroup(visible, 0),
                    {{"hidden-layer", {1}, "shield"}}},
        DrawingCase{"ReferenceLayer",
                    withSecondFrameCel(block(0, 0, 4, 4, 1),
                                       {layer("body"), layer("sketch", visible | 64)}),
                    {{"reference-layer", {1}, "sketch"}}},
        DrawingCase{"BlendMode", layerSettings(1, 1, 255), {{"blend-mode", {0}, "body"}}},
        DrawingCase{"LayerOpacity", layerSettings(1, 0, 128), {{"layer-opacity", {0}, "body"}}},
        DrawingCase{"LayerOpacityTheEditorIgnores", layerSettings(0, 0, 128), {}},
        DrawingCase{"GroupOpacity", groupOpacity(3), {{"layer-opacity", {0}, "group"}}},
        DrawingCase{"GroupOpacityTheEditorIgnores", groupOpacity(1), {}},
        DrawingCase{"IndexedColour", indexed(), {{"indexed-colour", {}, ""}}}),
    [](const testing::TestParamInfo<DrawingCase>& info) { return info.param.name; });

// ---- Cels covering the layers below ------------------------------------------------------------

// A 4 x 4 block of `pixel` on layer `onLayer`, its top-left corner at (x, y).
sw::Bytes square(uint16_t onLayer, int16_t x, int16_t y, std::array<uint8_t, 4> pixel,
                 uint8_t opacity = 255) {
    sw::Bytes pixels;
    // Sixteen copies of one RGBA value fill the 4 x 4 cel row by row.
    for (int i = 0; i < 16; ++i) {
        pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    }
    return sw::CompressedCelChunk({.layer = onLayer, .x = x, .y = y, .opacity = opacity,
                                   .width = 4, .height = 4, .pixels = pixels});
}

// The colour of every block() pixel, so a square of it matches the figure's own colour.
constexpr std::array<uint8_t, 4> opaque{90, 60, 30, 255};
constexpr std::array<uint8_t, 4> blue{0, 0, 200, 255};
constexpr std::array<uint8_t, 4> clear{0, 0, 0, 0};

// The standing figure on "body" in frames 0 to 2, with `cape`'s cel (layer 1) over a 4 x 4
// square of "body" at (45, 40) in frames 0 and 2: frame 1 shows what the game draws alike.
Sprite capeOverBody(sw::Bytes cape, sw::Bytes capeLayer = layer("cape")) {
    // The cape's cel follows the figure's cel in frames 0 and 2, a copy in each. Frame 1 keeps
    // only the figure, which is why cover findings name frames 0 and 2.
    Sprite sprite = figureFrames(3, {layer("body"), std::move(capeLayer)});
    for (int frame : {0, 2}) {
        sprite.frames[frame].chunks.push_back(cape);
    }
    return sprite;
}

// A cel whose top two rows are opaque and bottom two transparent: only those two rows' pixels
// over the body count.
sw::Bytes halfClear(int16_t x, int16_t y) {
    // The first 8 pixels, rows 0 and 1, are opaque and the last 8 are clear. Placed at (45, 38)
    // the whole cel lies on the figure, and the case expects 8 pixels of "body" per frame: those
    // under the clear rows.
    sw::Bytes pixels;
    for (int i = 0; i < 16; ++i) {
        pixels.insert(pixels.end(), i < 8 ? opaque.begin() : clear.begin(),
                      i < 8 ? opaque.end() : clear.end());
    }
    return sw::CompressedCelChunk(
        {.layer = 1, .x = x, .y = y, .width = 4, .height = 4, .pixels = pixels});
}

// An 8-bit sprite with the figure as index 3 on "body" and a 4 x 4 cel of index 0 on "cape" at
// (51, 50). The figure spans columns 45 to 54 and rows 38 to 57, so all 16 cape pixels lie on it;
// that is the count the TransparentIndex case expects, in frame 0.
Sprite indexedCover() {
    Sprite sprite;
    sprite.depth = 8;
    // Index 0 is the transparent colour, which the editor leaves out and the game draws.
    sprite.frames = {{.chunks = {layer("body"), layer("cape"),
                                 sw::CompressedCelChunk({.x = 45, .y = 38, .width = 10,
                                                         .height = 20, .pixels = sw::Bytes(200, 3)}),
                                 sw::CompressedCelChunk({.layer = 1, .x = 51, .y = 50, .width = 4,
                                                         .height = 4, .pixels = sw::Bytes(16, 0)})}}};
    return sprite;
}

// The cover finding each capeOverBody case expects: frames 0 and 2, "cape" over "body", with the
// given per-frame pixel counts.
const Seen capeFinding(std::vector<int64_t> pixels) {
    return {"covers-lower-layer", {0, 2}, "cape", true, "body", std::move(pixels)};
}

// Traced on the figure's columns 45 to 54: a square at column 41 covers 41 to 44 and touches
// nothing. One at 53 covers 53 to 56, giving 2 columns x 4 rows = 8 pixels. One at 45 lies wholly
// on the figure, giving 16. An opaque blue square raises no finding. Translucent pixels, half cel
// opacity, a blend mode or layer opacity each give 16. A hidden cape gives only hidden-layer.
INSTANTIATE_TEST_SUITE_P(
    LayerCover, Drawing,
    testing::Values(
        DrawingCase{"UpperCelTransparentOverLower", capeOverBody(halfClear(45, 38)),
                    {capeFinding({8, 8})}},
        DrawingCase{"SideBySide", capeOverBody(square(1, 41, 40, clear)), {}},
        DrawingCase{"UpperCelOpaque", capeOverBody(square(1, 45, 40, blue)), {}},
        DrawingCase{"TranslucentPixels", capeOverBody(square(1, 45, 40, {0, 0, 200, 128})),
                    {capeFinding({16, 16})}},
        DrawingCase{"CelOpacity", capeOverBody(square(1, 45, 40, opaque, 128)),
                    {capeFinding({16, 16})}},
        DrawingCase{"HalfOverTheFigure", capeOverBody(square(1, 53, 40, clear)),
                    {capeFinding({8, 8})}},
        DrawingCase{"HiddenUpperLayer", capeOverBody(square(1, 45, 40, clear), layer("cape", 0)),
                    {{"hidden-layer", {0, 2}, "cape"}}},
        DrawingCase{"BlendModeOverLower",
                    capeOverBody(square(1, 45, 40, opaque), layer("cape", visible, 0, 0, 10)),
                    {capeFinding({16, 16}), {"blend-mode", {0, 2}, "cape"}}},
        DrawingCase{"LayerOpacityOverLower",
                    capeOverBody(square(1, 45, 40, blue), layer("cape", visible, 0, 0, 0, 128)),
                    {capeFinding({16, 16}), {"layer-opacity", {0, 2}, "cape"}}},
        DrawingCase{"TransparentIndex",
                    indexedCover(),
                    {{"indexed-colour", {}, ""},
                     {"covers-lower-layer", {0}, "cape", true, "body", {16}}}}),
    [](const testing::TestParamInfo<DrawingCase>& info) { return info.param.name; });

TEST(SpriteCheck, CoverFindingSaysWhatToDoAndNeverThatTheGameBlends) {
    // An opaque square on a "cape" layer with blend mode 10, in frames 0 and 2.
    const auto blend = capeOverBody(square(1, 45, 40, opaque), layer("cape", visible, 0, 0, 10));
    const auto report = spriteinfo::CheckSprite(blend.File(), std::nullopt);
    EXPECT_TRUE(report.LooksWrong());
    // Two findings: the cover finding first, then the blend mode, as in the BlendModeOverLower
    // case.
    ASSERT_EQ(report.findings.size(), 2u);
    // The 32 is the sum over frames 0 and 2, 16 pixels in each.
    EXPECT_EQ(report.findings[0].message,
              "32 pixels of \"body\" that the editor shows are lost or changed: the game copies "
              "the cels of \"cape\" over it, each pixel in place of what lies under it, "
              "transparent and translucent ones too; merge the two layers in the editor (or "
              "flatten them on export), or trim the cels of \"cape\" to their visible pixels");
    EXPECT_EQ(report.findings[1].message,
              "layer blend mode difference is ignored: the game copies its cels unmixed, their "
              "pixels in place of what lies under them");
    // No message may contain "blending".
    for (const auto& finding : report.findings) {
        EXPECT_EQ(finding.message.find("blending"), std::string::npos) << finding.message;
    }
}

// ---- Animations ---------------------------------------------------------------------------------

TEST(SpriteCheck, ShownFramesFollowTheGamesRangeRules) {
    using spriteinfo::ShownFrames;
    // Each case gives a tag's frame range, how the game plays it and the frames ShownFrames must
    // list. A reversed range shows one frame: its start when looping and its end when held on the
    // last frame. A one-frame range played once shows nothing.
    struct Case {
        spriteinfo::Range range;
        spriteinfo::Playback playback;
        std::vector<int> shown;
    } cases[] = {
        {{2, 4}, spriteinfo::PlaybackLoop, {2, 3, 4}},
        {{4, 2}, spriteinfo::PlaybackLoop, {4}},
        {{2, 4}, spriteinfo::PlaybackOnce, {3, 4}},  // entered on its first frame
        {{2, 2}, spriteinfo::PlaybackOnce, {}},
        {{2, 4}, spriteinfo::PlaybackHoldLast, {3, 4}},
        {{4, 2}, spriteinfo::PlaybackHoldLast, {2}},
        {{3, 3}, spriteinfo::PlaybackHoldLast, {3}},
        {{0, 5}, spriteinfo::PlaybackNever, {}},
    };
    // The message names the range and playback so a failing case can be told apart.
    for (const Case& c : cases) {
        EXPECT_EQ(ShownFrames(c.range, c.playback), c.shown)
            << c.range.start << "-" << c.range.end << " playback " << c.playback;
    }
}

// The soldier's five tags, two frames each, covering frames 0 to 9 in order.
const std::vector<sw::TagSpec> soldierTags = {{.name = "Idle", .from = 0, .to = 1},
                                              {.name = "Walk", .from = 2, .to = 3},
                                              {.name = "Attack02", .from = 4, .to = 5},
                                              {.name = "Hurt", .from = 6, .to = 7},
                                              {.name = "Death", .from = 8, .to = 9}};

// The notes name the first frame of each of the last three tags. framesLookedAt lists every other
// frame, so frames 4, 6 and 8 are left out of what is checked.
TEST(SpriteCheck, SoldierWithEveryTagDrawsNothingWrong) {
    const Sprite sprite = figureFrames(10, {layer("body")}, soldierTags);
    EXPECT_EQ(findings(sprite.File(), CharacterSoldier),
              (std::vector<Seen>{{"never-shown", {4}, "Attack02", false},
                                 {"never-shown", {6}, "Hurt", false},
                                 {"never-shown", {8}, "Death", false}}));
    // The first frames of the attack, hurt and death ranges are left at the first advance.
    EXPECT_EQ(spriteinfo::CheckSprite(sprite.File(), CharacterSoldier).framesLookedAt,
              (std::vector<int>{0, 1, 2, 3, 5, 7, 9}));
}

TEST(SpriteCheck, TagsTheGameLooksUpAndHowItPlaysThem) {
    // Each change below brings its own finding; the expected list follows the report's order, not
    // the order of the changes.
    std::vector<sw::TagSpec> tags = soldierTags;
    tags[0].name = "idle";            // case matters
    tags[1].direction = 2;            // ping-pong
    tags[2].name = "Attack01";        // the game plays "Attack02"
    tags[3].to = 12;                  // past the last frame
    tags.push_back(tags[4]);          // two "Death" tags: the last one wins
    tags.back().from = tags.back().to = 9;
    Sprite sprite = figureFrames(10, {layer("body")}, tags);
    // A duration of 150 in frame 3 raises the frame-duration finding for that frame alone.
    sprite.frames[3].duration = 150;
    EXPECT_EQ(findings(sprite.File(), CharacterSoldier),
              (std::vector<Seen>{{"missing-tag", {}, "Idle"},
                                 {"tag-direction", {2, 3}, "Walk"},
                                 {"missing-tag", {}, "Attack02"},
                                 {"range-past-end", {14, 15, 16, 17, 18, 19}, "Attack02"},
                                 {"range-past-end", {10, 11, 12}, "Hurt"},
                                 {"duplicate-tag", {9}, "Death", false},
                                 {"frame-duration", {3}, ""},
                                 {"never-shown", {6}, "Hurt", false},
                                 {"never-shown", {1}, "idle", false},
                                 {"never-shown", {4, 5}, "Attack01", false}}));
}

// Four frames of an orc. Every finding here is a note, so LooksWrong stays false even with tags
// missing and attack01's range running to frame 9.
TEST(SpriteCheck, OrcTagsThatNoStatePlaysAreOnlyNoted) {
    const Sprite sprite = figureFrames(4, {layer("body")},
                                       {{.name = "walk", .from = 0, .to = 1},
                                        {.name = "hurt", .from = 2, .to = 2},
                                        {.name = "Death", .from = 2, .to = 3},
                                        {.name = "attack01", .from = 5, .to = 9}});
    const auto report = spriteinfo::CheckSprite(sprite.File(), CharacterOrc);
    EXPECT_FALSE(report.LooksWrong());
    EXPECT_EQ(findings(sprite.File(), CharacterOrc),
              (std::vector<Seen>{{"missing-tag", {}, "idle", false},
                                 {"range-past-end", {5, 6, 7, 8, 9}, "attack01", false},
                                 {"missing-tag", {}, "attack02", false}}));
}

TEST(SpriteCheck, OldFilesKeepTheFrameDurationInTheHeader) {
    Sprite sprite = figureFrames(2);
    // Both frames keep a duration of 0. With header speed 100 nothing is reported and with 70 both
    // frames get frame-duration, so a duration of 0 is checked by the header's speed.
    sprite.frames[0].duration = 0;
    sprite.frames[1].duration = 0;
    auto bytes = sw::WriteSprite({.width = 100, .height = 100, .frames = sprite.frames,
                                  .speed = 100});
    EXPECT_EQ(findings(*aseprite::ParseFile(bytes)), std::vector<Seen>{});
    bytes = sw::WriteSprite({.width = 100, .height = 100, .frames = sprite.frames, .speed = 70});
    EXPECT_EQ(findings(*aseprite::ParseFile(bytes)),
              (std::vector<Seen>{{"frame-duration", {0, 1}, ""}}));
}

// ---- Placement ----------------------------------------------------------------------------------

TEST(SpriteCheck, FeetOnTheGroundRowAndFigureOnTheCentreColumn) {
    Sprite sprite = figureFrames(6);
    // Traced: y 41 puts the bottom row at 41 + 20 - 1 = 60. x 53 puts the centre at 53 + 5 = 58, 8
    // right of 50. x 41 puts it at 46, 4 left.
    sprite.frames[1].chunks.back() = block(45, 41, 10, 20);  // feet on row 60
    sprite.frames[2].chunks.back() = block(53, 38, 10, 20);  // centred 8 right
    sprite.frames[3].chunks.back() = block(41, 38, 10, 20);  // 4 left: a stride, allowed
    sprite.frames[4].chunks.back() = sw::LinkedCelChunk(0, 0, 0, 0);
    // An 18 x 4 block at (30, 54) ends on row 57, so its feet are on the right row, but its
    // centre, 30 + 9 = 39, is off.
    sprite.frames[5].chunks.back() = block(30, 54, 18, 4);  // lying off centre
    // Without the character, which frames stand is unknown: the centre is not measured.
    EXPECT_EQ(findings(sprite.File()),
              (std::vector<Seen>{{"linked-cel", {4}, "body"},
                                 {"empty-frame", {4}, ""},
                                 {"feet-row", {1}, ""}}));
    // Every range of the soldier over all six frames: the idle loop shows each one standing.
    std::vector<sw::TagSpec> tags;
    // Every tag spans frames 0 to 5.
    for (const char* name : {"Idle", "Walk", "Attack02", "Hurt", "Death"}) {
        tags.push_back({.name = name, .from = 0, .to = 5});
    }
    sprite.frames[0].chunks.insert(sprite.frames[0].chunks.begin(), sw::TagsChunk(tags));
    // With the soldier known, the off-centre findings appear for frames 5 and 2, in that order.
    EXPECT_EQ(findings(sprite.File(), CharacterSoldier),
              (std::vector<Seen>{{"linked-cel", {4}, "body"},
                                 {"empty-frame", {4}, ""},
                                 {"feet-row", {1}, ""},
                                 {"off-centre", {5}, ""},
                                 {"off-centre", {2}, ""}}));
    // The dying soldier lies where he falls; only standing frames are measured for the centre.
    for (sw::TagSpec& tag : tags) {
        // All tags but the last shrink to frame 0, and Death takes frames 4 and 5. Frames 1 to 3
        // then lie in no tag and frame 4, Death's first, is never shown. So the feet-row,
        // linked-cel and empty-frame findings for frames 1 and 4 go, and frame 5, lying in death,
        // is not measured for the centre.
        tag.to = 0;
    }
    tags.back() = {.name = "Death", .from = 4, .to = 5};
    sprite.frames[0].chunks.front() = sw::TagsChunk(tags);
    EXPECT_EQ(findings(sprite.File(), CharacterSoldier),
              (std::vector<Seen>{{"never-shown", {4}, "Death", false},
                                 {"never-shown", {1, 2, 3}, "", false}}));
}

// Nothing of a frame shows when all its cels are ones the game draws empty; when that holds for
// every frame, the one finding says so of the whole sprite, on a canvas of any size.
TEST(SpriteCheck, FramesAndSpritesTheGameDrawsNothingOf) {
    Sprite sprite = figureFrames(3);
    // A linked cel leaves frame 1 with nothing the game draws, which adds empty-frame after
    // linked-cel.
    sprite.frames[1].chunks.back() = sw::LinkedCelChunk(0, 0, 0, 0);
    EXPECT_EQ(findings(sprite.File()),
              (std::vector<Seen>{{"linked-cel", {1}, "body"}, {"empty-frame", {1}, ""}}));
    // Frame 0 gets a raw cel, frame 2 a linked cel, and the canvas shrinks to 64. Every frame is
    // now one the game draws empty, so the per-frame empty-frame findings give way to one
    // empty-sprite finding over frames 0 to 2.
    sprite.frames[0].chunks.back() =
        sw::RawCelChunk({.x = 5, .y = 5, .width = 1, .height = 1, .pixels = {1, 2, 3, 255}});
    sprite.frames[2].chunks.back() = sw::LinkedCelChunk(0, 0, 0, 0);
    sprite.size = 64;
    const auto report = spriteinfo::CheckSprite(sprite.File(), std::nullopt);
    EXPECT_EQ(findings(sprite.File()),
              (std::vector<Seen>{{"raw-cel", {0}, "body"},
                                 {"linked-cel", {1, 2}, "body"},
                                 {"canvas-size", {}, ""},
                                 {"empty-sprite", {0, 1, 2}, ""}}));
    EXPECT_TRUE(report.LooksWrong());
    EXPECT_EQ(report.findings.back().message,
              "the game draws nothing of this sprite: every frame it shows is empty (so is its "
              "--sheet), and the character is invisible");
}

// Every frame a player never sees is named once, with the first reason that holds for it.
TEST(SpriteCheck, FramesNeverShownAndWhy) {
    // Thirteen frames of an orc: its own walk, hurt and Death tags, a second Death, an idle the
    // orc never plays, a Taunt tag and frame 12 in no tag.
    Sprite sprite = figureFrames(13, {layer("body")},
                                 {{.name = "idle", .from = 0, .to = 2},
                                  {.name = "walk", .from = 3, .to = 4},
                                  {.name = "hurt", .from = 5, .to = 6},
                                  {.name = "Death", .from = 7, .to = 8},
                                  {.name = "Death", .from = 9, .to = 10},
                                  {.name = "Taunt", .from = 11, .to = 11}});
    const auto report = spriteinfo::CheckSprite(sprite.File(), CharacterOrc);
    EXPECT_FALSE(report.LooksWrong());
    // Each never-shown frame appears in exactly one finding: frame 9 as the first frame of the
    // Death the game plays, 1 and 2 under idle, 7 and 8 under the earlier Death, 11 under Taunt
    // and 12 in no tag.
    EXPECT_EQ(findings(sprite.File(), CharacterOrc),
              (std::vector<Seen>{{"missing-tag", {}, "attack01", false},
                                 {"missing-tag", {}, "attack02", false},
                                 {"duplicate-tag", {9, 10}, "Death", false},
                                 {"never-shown", {9}, "Death", false},
                                 {"never-shown", {1, 2}, "idle", false},
                                 {"never-shown", {7, 8}, "Death", false},
                                 {"never-shown", {11}, "Taunt", false},
                                 {"never-shown", {12}, "", false}}));
    // Collects the never-shown messages in report order, to match one for one against the reasons
    // below.
    std::vector<std::string> reasons;
    for (const spriteinfo::Finding& finding : report.findings) {
        if (finding.kind == "never-shown") {
            reasons.push_back(finding.message);
        }
    }
    EXPECT_EQ(reasons,
              (std::vector<std::string>{
                  "never shown: the orc's death starts on the range's first frame and its first "
                  "step already moves on; put its first pose on the next frame",
                  "never shown: the game never plays the orc's idle",
                  "never shown: a later tag of the same name is the one the game plays",
                  "never shown: the game plays no tag of this name; the orc's tags are \"walk\", "
                  "\"hurt\", \"Death\"",
                  "never shown: in no tag the game plays"}));
}

// A 64 x 64 canvas raises one canvas-size finding with no frames and no place.
TEST(SpriteCheck, CanvasOfAnotherSizeIsOneFinding) {
    Sprite sprite = figureFrames(1);
    sprite.size = 64;
    EXPECT_EQ(findings(sprite.File()), (std::vector<Seen>{{"canvas-size", {}, ""}}));
}

// ---- Which character a file is -------------------------------------------------------------------

TEST(SpriteCheck, CharacterComesFromTheOptionTheGamesFileNamesTheTagsOrTheName) {
    // A one-frame figure sprite whose tags carry only names.
    auto tagged = [](std::vector<std::string> names) {
        std::vector<sw::TagSpec> tags;
        for (const std::string& name : names) {
            tags.push_back({.name = name});
        }
        return figureFrames(1, {layer("body")}, tags).File();
    };
    const auto soldierTagged = tagged({"Idle", "Walk", "Death"});
    const auto orcTagged = tagged({"walk", "Death"});
    const auto untagged = tagged({});
    const auto death = tagged({"Death"});  // both characters have one
    const auto mixed = tagged({"Idle", "walk"});
    // asked is the --as option; chosen and source are what ChooseCharacter must return. By the
    // cases, the option wins over everything. Next comes the game's own file name in any case,
    // then the tags, then a file name that merely contains a character's name. The result is none
    // when neither tags nor name decide, including when they point both ways.
    struct Case {
        const aseprite::File& file;
        std::string path;
        std::optional<spriteinfo::Character> asked;
        std::optional<spriteinfo::Character> chosen;
        spriteinfo::CharacterSource source;
        std::string reason;
    } cases[] = {
        {orcTagged, "a/Soldier.aseprite", CharacterSoldier, CharacterSoldier,
         spriteinfo::CharacterSourceOption, "as --as soldier asks"},
        {untagged, "ORC.aseprite", {}, CharacterOrc, spriteinfo::CharacterSourceGameFileName,
         "the game reads a file of this name as the orc"},
        {orcTagged, "art/soldier.aseprite", {}, CharacterSoldier,
         spriteinfo::CharacterSourceGameFileName,
         "the game reads a file of this name as the soldier (its tag walk is the orc's)"},
        {soldierTagged, "my orc v2.aseprite", {}, CharacterSoldier, spriteinfo::CharacterSourceTags,
         "its tags Idle and Walk are the soldier's"},
        {orcTagged, "grunt.aseprite", {}, CharacterOrc, spriteinfo::CharacterSourceTags,
         "its tag walk is the orc's"},
        {untagged, "my_Orc-2.aseprite", {}, CharacterOrc, spriteinfo::CharacterSourceFileName,
         "its file name says orc"},
        {death, "soldier v2.aseprite", {}, CharacterSoldier, spriteinfo::CharacterSourceFileName,
         "its file name says soldier"},
        {untagged, "sorcerer.aseprite", {}, {}, spriteinfo::CharacterSourceNone,
         "neither its tags nor its file name say soldier or orc"},
        {mixed, "soldier and orc.aseprite", {}, {}, spriteinfo::CharacterSourceNone,
         "neither its tags nor its file name say soldier or orc"},
    };
    for (const Case& c : cases) {
        const spriteinfo::CharacterChoice choice =
            spriteinfo::ChooseCharacter(c.file, c.path, c.asked);
        EXPECT_EQ(choice.character, c.chosen) << c.path;
        EXPECT_EQ(choice.source, c.source) << c.path;
        EXPECT_EQ(choice.reason, c.reason) << c.path;
    }
}

// ---- The program --------------------------------------------------------------------------------

class SpriteCheckProgram : public spriteinfotest::SpriteInfo {};

// The frames the game's own art has and never shows are notes: nothing is drawn wrong.
TEST_F(SpriteCheckProgram, GamesOwnArtDrawsNothingWrong) {
    // Each game file, checked as text, must exit 0. Its output must start with the chosen
    // character and the file-name reason, and it must include a never-shown note and the closing
    // line.
    const fs::path assets = fs::path(QUELL_SOURCE_DIR) / "assets";
    for (const auto& [name, character, unseen] :
         {std::tuple{"Soldier", "soldier", ": note: frame 20, tag \"Attack02\": never shown: "},
          {"Orc", "orc", ": note: frame 30, tag \"Death\": never shown: "}}) {
        const std::string path = assets / (name + ".aseprite"s);
        const Outcome result = Run({"--check", path});
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        // rfind(s, 0) == 0 holds only when the output starts with s.
        EXPECT_EQ(result.out.rfind(path + ": checked as the " + character +
                                       ": the game reads a file of this name as the " + character +
                                       "\n",
                                   0),
                  0u)
            << result.out;
        EXPECT_NE(result.out.find(path + unseen), std::string::npos) << result.out;
        EXPECT_NE(result.out.find(path + ": nothing the game draws wrong, but read the notes\n"),
                  std::string::npos)
            << result.out;
    }
}

// An artist's copy under a name of their own is still known by its tags, in text and in JSON.
TEST_F(SpriteCheckProgram, GamesOwnArtUnderAnotherNameIsKnownByItsTags) {
    const fs::path assets = fs::path(QUELL_SOURCE_DIR) / "assets";
    for (const auto& [from, to, character, tags] :
         {std::tuple{"Soldier.aseprite", "my soldier v2.aseprite", "soldier",
                     "Idle, Walk, Attack02 and Hurt"},
          {"Orc.aseprite", "grunt.aseprite", "orc", "idle, walk, attack01, attack02 and hurt"},
          {"Soldier.aseprite", "hero.aseprite", "soldier", "Idle, Walk, Attack02 and Hurt"}}) {
        const std::string path = Path(to);
        // overwrite_existing lets the copy replace a file already at that path; without it
        // copy_file fails there.
        fs::copy_file(assets / from, path, fs::copy_options::overwrite_existing);
        const Outcome text = Run({"--check", path});
        EXPECT_EQ(text.status, 0) << text.out << text.err;
        // The reason names the tags that matched, joined with commas and a final "and".
        const std::string because = "its tags "s + tags + " are the " + character + "'s";
        EXPECT_EQ(text.out.rfind(path + ": checked as the " + character + ": " + because + "\n", 0),
                  0u)
            << text.out;
        // The JSON must start with file, character, characterFrom "tags" and the same reason, and
        // it must still exit 0.
        const Outcome json = Run({"--check", "--json", path});
        EXPECT_EQ(json.status, 0) << json.out << json.err;
        EXPECT_EQ(json.out.rfind(R"({"file": ")" + path + R"(", "character": ")" + character +
                                     R"(", "characterFrom": "tags", "characterReason": ")" +
                                     because + "\", ",
                                 0),
                  0u)
            << json.out;
        // The never-shown findings come through as notes, with looksWrong false.
        EXPECT_NE(json.out.find(R"("looksWrong": false, "kind": "never-shown", )"),
                  std::string::npos)
            << json.out;
    }
}

// A file that does not say its character is checked for what holds for both, and says so.
TEST_F(SpriteCheckProgram, UnknownCharacterIsSaidInOneLine) {
    // A two-frame figure with no tags, under a name that says neither character.
    const std::string path = Write(
        "sketch.aseprite", sw::WriteSprite({.width = 100, .height = 100, .frames = figureFrames(2).frames}));
    const Outcome text = Run({"--check", path});
    EXPECT_EQ(text.status, 0) << text.out << text.err;
    // The whole text output is two lines: the note that the character is unknown and what is left
    // unchecked, then the verdict line.
    EXPECT_EQ(text.out,
              path + ": note: character unknown (neither its tags nor its file name say soldier or "
                     "orc): only what holds for both is checked, every frame as if shown, and not "
                     "the tags, the frames never shown or the centre column; name it with --as "
                     "soldier or --as orc\n" +
                  path + ": looks in the game as in the editor\n");
    const Outcome json = Run({"--check", "--json", path});
    // In JSON the character fields are null, and framesLookedAt holds both frames, every frame
    // checked as if shown.
    EXPECT_EQ(json.out.rfind(R"({"file": ")" + path +
                                 R"(", "character": null, "characterFrom": null, )"
                                 R"("characterReason": "neither its tags nor its file name say )"
                                 R"(soldier or orc", "framesLookedAt": [0, 1], )",
                             0),
              0u)
        << json.out;
}

// The game names its files Soldier.aseprite and Orc.aseprite; an artist's copy may differ in case.
TEST_F(SpriteCheckProgram, FileNameSaysTheCharacterInAnyCase) {
    const fs::path assets = fs::path(QUELL_SOURCE_DIR) / "assets";
    // File names that differ from the game's only in case.
    for (const auto& [name, character] : {std::pair{"orc.aseprite", "orc"},
                                          {"ORC.Aseprite", "orc"},
                                          {"sOLDIER.aseprite", "soldier"}}) {
        const std::string path = Path(name);
        // Copies the asset of the named character under the case-changed name.
        fs::copy_file(assets / (character == "orc"s ? "Orc.aseprite" : "Soldier.aseprite"), path,
                      fs::copy_options::overwrite_existing);
        const Outcome result = Run({"--check", "--json", path});
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_EQ(result.out.rfind(R"({"file": ")" + path + R"(", "character": ")" + character, 0),
                  0u)
            << result.out;
    }
}

TEST_F(SpriteCheckProgram, EditorSampleGetsOneLinePerFindingAndStatusOne) {
    const std::string path =
        fs::path(QUELL_SAMPLES_DIR) / "alpine-alpaca__asefile__layers_and_tags.aseprite";
    // Checked as the orc, the sample exits 1 with nothing on standard error.
    const Outcome text = Run({"--check", "--as", "orc", path});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.err, "");
    // Each expected text line must appear somewhere in the output; their order is not checked.
    for (const std::string line :
         {": frame 0, layer \"Layer 0\": layer hidden in the editor, but the game draws it\n",
          ": tag \"walk\": missing: the orc's walk shows frame 0 instead\n", ": file: canvas 16x16, not 100x100"}) {
        EXPECT_NE(text.out.find(line), std::string::npos) << line << "\n" << text.out;
    }
    const Outcome json = Run({"--check", "--json", "--as", "orc", path});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.out.rfind("{\"file\": \"" + path + "\", \"character\": \"orc\", ", 0), 0u)
        << json.out;
    // A JSON finding lists looksWrong, kind, frames, layer and tag in that order, before its
    // message.
    EXPECT_NE(json.out.find(R"({"looksWrong": true, "kind": "hidden-layer", "frames": [0], )"
                            R"("layer": "Layer 0", "tag": null, )"),
              std::string::npos)
        << json.out;
}

// In frame 1 of this sample the editor shows "Layer 1" through the transparent pixels of "Layer 5"'s
// cel; the game copies that cel over it.
TEST_F(SpriteCheckProgram, CoveredLayerNamesBothLayersAndItsPixelsInTextAndJson) {
    const std::string path =
        fs::path(QUELL_SAMPLES_DIR) / "alpine-alpaca__asefile__layers_and_tags.aseprite";
    // Checked without --as, the sample still exits 1, and the text names both layers and the
    // pixels lost in frame 1.
    const Outcome text = Run({"--check", path});
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.out.find(path + ": frame 1, layer \"Layer 5\" over layer \"Layer 1\": 21 pixels "
                                   "of \"Layer 1\" that the editor shows are lost or changed: "),
              std::string::npos)
        << text.out;
    const Outcome json = Run({"--check", "--json", path});
    EXPECT_EQ(json.status, 1);
    EXPECT_NE(json.out.find(R"({"looksWrong": true, "kind": "covers-lower-layer", "frames": [1], )"
                            R"("layer": "Layer 5", "tag": null, "message": ")"),
              std::string::npos)
        << json.out;
    // After the message, the JSON gives the covered layer, the total pixels and the per-frame
    // counts; here that is one frame of 21.
    EXPECT_NE(json.out.find(R"(", "lowerLayer": "Layer 1", "pixels": 21, "pixelsPerFrame": [21]})"),
              std::string::npos)
        << json.out;
}

TEST_F(SpriteCheckProgram, NotesAloneDoNotFail) {
    // An orc sprite whose tags lack "idle", which is only a note for the orc.
    const Sprite sprite = figureFrames(1, {layer("body")},
                                       {{.name = "walk"}, {.name = "hurt"}, {.name = "Death"}});
    const std::string path = Write(
        "orc.aseprite", sw::WriteSprite({.width = 100, .height = 100, .frames = sprite.frames}));
    const Outcome result = Run({"--check", "--as", "orc", path});
    // Notes alone leave the exit status at 0.
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_NE(result.out.find("note: tag \"idle\": missing"), std::string::npos) << result.out;
}

}  // namespace
