/*
 * Tests game start-up against asset folders written for each test: valid assets with varied
 * soldier tags, then each asset missing or damaged in turn. StartUpTest writes every file start-up
 * reads, and StartAndCapture runs game::StartUp while capturing stderr, so each test checks both
 * the returned game or error and the lines logged. The tag cases check the five animation lookups,
 * their log lines and the frame ranges set on the game. The failure cases check the one fatal line
 * and how many lines came before it. The last tests call the image loader and Layout directly.
 */
#include "game/startup.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/image_loader.h"
#include "game/rules.h"
#include "game/sound_files.h"
#include "game_fixture.h"

namespace {

using namespace gamefixture;

// With 32 frames the sprite's load line reads "32 frames", and the NoTags fallback death range
// 26-31 still lies inside the sprite.
constexpr int startFrames = 32;  // the fallback ranges reach frame 31

// A real JPEG picture (2 x 2, red), for the file that claims to be a PNG.
std::vector<uint8_t> JpegBytes() {
    const std::string hex =
        "ffd8ffe000104a46494600010100000100010000ffdb00430003020202020203020202030303030406040404"
        "0404080606050609080a0a090809090a0c0f0c0a0b0e0b09090d110d0e0f101011100a0c12131210130f1010"
        "10ffdb00430103030304030408040408100b090b101010101010101010101010101010101010101010101010"
        "1010101010101010101010101010101010101010101010101010ffc000110800020002030111000211010311"
        "01ffc40014000100000000000000000000000000000008ffc400141001000000000000000000000000000000"
        "00ffc4001501010100000000000000000000000000000709ffc4001411010000000000000000000000000000"
        "0000ffda000c03010002110311003f003a03154dffd9";
    std::vector<uint8_t> bytes;
    // Each pair of hex digits is parsed base 16 into one byte; the condition i + 1 < size drops a
    // trailing odd digit rather than reading past the end.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Adds asset writing and log capture; every path it writes is relative, under assets/ in the
// test's working directory.
class StartUpTest : public AssetDirTest {
  protected:
    // Every asset start-up reads, valid, with the given soldier tags.
    void WriteAssets(const std::vector<sw::TagSpec>& soldierTags) {
        // A 16 x 8 background, which GivesEveryFieldItsStartValue checks back as the loaded
        // image's size.
        WriteFile("assets/background.png", PngBytes(16, 8, BackgroundPicture(16, 8)));
        // The orc gets two frames and no tags; only the soldier's tags vary between cases.
        WriteFile("assets/Soldier.aseprite", SoldierSprite(startFrames, soldierTags));
        WriteFile("assets/Orc.aseprite", SoldierSprite(2, {}));
        // Start-up only needs every sound to decode and play: the game's shortest effect
        // serves.
        for (const game::SoundAsset& sound : game::soundFiles) {
            // The same attack.mp3 from the source tree is copied under each name in soundFiles, so
            // a new table entry needs no new test file.
            fs::copy_file(fs::path(QUELL_SOURCE_DIR) / "assets" / "attack.mp3",
                          fs::path("assets") / sound.file);
        }
    }

    // Runs start-up and keeps what it logged, without the date prefixes.
    quell::Result<std::unique_ptr<game::Game>> StartAndCapture() {
        // Capture must start before StartUp so that every line it logs lands in the capture;
        // GetCapturedStderr then ends it.
        testing::internal::CaptureStderr();
        auto game = game::StartUp();
        logged = LoggedLines(testing::internal::GetCapturedStderr());
        return game;
    }

    // Filled by the latest StartAndCapture; empty before the first call.
    std::vector<std::string> logged;
};

// One soldier sprite setup: the tags written, the five expected lines in the order Idle, Walk,
// Attack01, Hurt, Death, and the frame ranges the game must end with.
struct TagCase {
    const char* name;
    std::vector<sw::TagSpec> tags;
    std::vector<std::string> lines;  // the five animation lines
    SoldierRanges ranges;
};

// A missing tag falls back to Idle 0-0, Walk 6-13, Attack 14-19, Hurt 20-25, Death 26-31.
// Attack01Only shows that a tag named "Attack01" is not used: the attack line warns and keeps
// 14-19. LaterWalkWins takes 8-9 over 1-2, and Hurt 9-300 is kept although the sprite has only 32
// frames.
const std::vector<TagCase> tagCases = {
    {"NoTags",
     {},
     {"Warning: Idle animation tag not found", "Warning: Walk animation tag not found",
      "Warning: Attack01 animation tag not found", "Warning: Hurt animation tag not found",
      "Warning: Death animation tag not found"},
     {{0, 0}, {6, 13}, {14, 19}, {20, 25}, {26, 31}}},
    // File order does not matter, the attack comes from "Attack02", and an idle range may start
    // anywhere.
    {"AllFound",
     {{.name = "Death", .from = 27, .to = 29},
      {.name = "Hurt", .from = 21, .to = 22},
      {.name = "Attack02", .from = 15, .to = 18},
      {.name = "Walk", .from = 7, .to = 12},
      {.name = "Idle", .from = 3, .to = 5}},
     {"Found Idle animation: frames 3-5", "Found Walk animation: frames 7-12",
      "Found Attack01 animation: frames 15-18", "Found Hurt animation: frames 21-22",
      "Found Death animation: frames 27-29"},
     {{3, 5}, {7, 12}, {15, 18}, {21, 22}, {27, 29}}},
    {"Attack01Only",
     {{.name = "Idle", .from = 0, .to = 1}, {.name = "Attack01", .from = 2, .to = 4}},
     {"Found Idle animation: frames 0-1", "Warning: Walk animation tag not found",
      "Warning: Attack01 animation tag not found", "Warning: Hurt animation tag not found",
      "Warning: Death animation tag not found"},
     {{0, 1}, {6, 13}, {14, 19}, {20, 25}, {26, 31}}},
    {"LaterWalkWins",
     {{.name = "Walk", .from = 1, .to = 2}, {.name = "Walk", .from = 8, .to = 9}},
     {"Warning: Idle animation tag not found", "Found Walk animation: frames 8-9",
      "Warning: Attack01 animation tag not found", "Warning: Hurt animation tag not found",
      "Warning: Death animation tag not found"},
     {{0, 0}, {8, 9}, {14, 19}, {20, 25}, {26, 31}}},
    // Names compare byte for byte; a range is taken as the file gives it, even backwards.
    {"CaseCountsAndRangesAreNotChecked",
     {{.name = "idle", .from = 2, .to = 4},
      {.name = "DEATH", .from = 1, .to = 1},
      {.name = "Hurt", .from = 9, .to = 300}},
     {"Warning: Idle animation tag not found", "Warning: Walk animation tag not found",
      "Warning: Attack01 animation tag not found", "Found Hurt animation: frames 9-300",
      "Warning: Death animation tag not found"},
     {{0, 0}, {6, 13}, {14, 19}, {9, 300}, {26, 31}}},
};

// Lets gtest print a case by its name in failure messages instead of dumping its bytes.
void PrintTo(const TagCase& c, std::ostream* os) {
    *os << c.name;
}

class TagLookupTest : public StartUpTest, public testing::WithParamInterface<TagCase> {};

TEST_P(TagLookupTest, LogsSixLinesAndSetsTheRanges) {
    const TagCase& c = GetParam();
    WriteAssets(c.tags);
    auto game = StartAndCapture();
    ASSERT_TRUE(game) << game.error().Text();
    // The sprite's load line always follows the five animation lines, so the expected log has six
    // lines.
    std::vector<std::string> expected = c.lines;
    expected.push_back("Loaded Aseprite file: 4x3, 32 frames, 32 bpp");
    EXPECT_EQ(logged, expected);

    const game::Game& g = **game;
    const SoldierRanges& r = c.ranges;
    // All ten bounds are compared as one vector, so a failure shows every field at once.
    EXPECT_EQ(
        (std::vector<int64_t>{g.idleFrameStart, g.idleFrameEnd, g.walkFrameStart, g.walkFrameEnd,
                              g.attackFrameStart, g.attackFrameEnd, g.hurtFrameStart,
                              g.hurtFrameEnd, g.deathFrameStart, g.deathFrameEnd}),
        (std::vector<int64_t>{r.idle.start, r.idle.end, r.walk.start, r.walk.end, r.attack.start,
                              r.attack.end, r.hurt.start, r.hurt.end, r.death.start, r.death.end}));
    // The animation starts at the idle range, but the picture on show is frame 0 until the
    // first frame advance.
    EXPECT_EQ(g.currentFrame, r.idle.start);
    ASSERT_NE(g.soldierSprite, nullptr);
    EXPECT_EQ(FrameShown(*g.soldierSprite), 0);
}

// Names each instance after its case, for example StartUp/TagLookupTest.LaterWalkWins.
INSTANTIATE_TEST_SUITE_P(StartUp, TagLookupTest, testing::ValuesIn(tagCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpTest, GivesEveryFieldItsStartValue) {
    // An Idle tag at 2-3, so that currentFrame 2 can be told apart from the fallback start of 0.
    WriteAssets({{.name = "Idle", .from = 2, .to = 3}});
    auto started = StartAndCapture();
    ASSERT_TRUE(started) << started.error().Text();
    const game::Game& g = **started;

    ASSERT_NE(g.backgroundImage, nullptr);
    EXPECT_EQ(g.backgroundImage->Width(), 16);
    EXPECT_EQ(g.backgroundImage->Height(), 8);
    ASSERT_NE(g.soldierSprite, nullptr);
    EXPECT_EQ(g.soldierSprite->Width(), soldierWidth);
    EXPECT_EQ(g.soldierSprite->Height(), soldierHeight);
    EXPECT_EQ(g.asepriteFile.Frames.size(), size_t{startFrames});
    EXPECT_EQ(g.currentFrame, 2);
    EXPECT_EQ(g.frameTimer, 0);
    EXPECT_EQ(g.frameDuration, game::animationFrameSeconds);
    EXPECT_EQ(g.positionX, 0);
    EXPECT_FALSE(g.isWalking);
    EXPECT_FALSE(g.facingLeft);
    EXPECT_EQ(g.walkSpeed, game::soldierWalkSpeed);
    EXPECT_FALSE(g.isAttacking);
    EXPECT_EQ(g.playerState, game::PlayerStateAlive);
    EXPECT_EQ(g.playerHealth, game::soldierFullHealth);
    EXPECT_EQ(g.deathTimer, 0);
    EXPECT_EQ(g.flashTimer, 0);
    EXPECT_TRUE(g.flashVisible);
    EXPECT_EQ(g.flashCount, 0);
    EXPECT_EQ(g.orcPrevHealth, 0);
    EXPECT_EQ(g.orcsKilled, 0);
    EXPECT_EQ(g.spawnTimer, 0);
    EXPECT_EQ(g.spawnInterval, game::firstSpawnInterval);
    // The first orc stands right of the centre, on the ground line.
    ASSERT_EQ(g.orcs.size(), 1u);
    ASSERT_NE(g.orcs[0], nullptr);
    EXPECT_EQ(g.orcs[0]->positionX, game::firstOrcX);
    EXPECT_EQ(g.orcs[0]->positionY, game::groundOffsetY);
}

TEST_F(StartUpTest, LayoutIsTheLogicalScreenForAnyWindowSize) {
    game::Game game;
    // Zero, one and negative sizes are included; Layout answers 1536 x 1024 for all of them.
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{
             {1536, 1024}, {0, 0}, {1, 1}, {3840, 2160}, {800, 600}, {-5, 7}}) {
        EXPECT_EQ(game.Layout(width, height), (std::pair<int, int>{1536, 1024}))
            << width << "x" << height;
    }
}

struct FailureCase {
    const char* name;
    const char* path;                           // the asset to replace
    std::optional<std::vector<uint8_t>> bytes;  // none: the file is missing
    std::string line;                           // the whole fatal line
    // Zero for every failure before the tag lookup; only OrcMissing comes after the five animation
    // lines.
    size_t animationLines = 0;                  // lines logged before the failure
};

// A valid PNG cut short, or with one byte of its compressed data changed (its CRC then fails).
std::vector<uint8_t> DamagedPng(bool truncate) {
    std::vector<uint8_t> png = PngBytes(16, 8, BackgroundPicture(16, 8));
    if (truncate) {
        // Dropping the last 30 bytes ends the file before the reader is done, which the background
        // case expects as "png: Read Error".
        png.resize(png.size() - 30);
    } else {
        // Flipping bits in one byte 20 from the end gives the "IDAT: incorrect data check" the
        // failure case expects.
        png[png.size() - 20] ^= 0x5A;
    }
    return png;
}

// A one-frame 4 x 3 sprite whose header carries the given magic; the error prints 0x1234 as
// "1234".
std::vector<uint8_t> SoldierWithMagic(uint16_t magic) {
    sw::SpriteSpec spec{.width = 4, .height = 3, .magic = magic};
    spec.frames.push_back({});
    return sw::WriteSprite(spec);
}

// The file parses but has no frames, so start-up fails when it asks for frame 0.
std::vector<uint8_t> SoldierWithoutFrames() {
    return sw::WriteSprite({.width = 4, .height = 3});
}

// One frame on a 0 x 0 canvas fails at the same step, with the empty picture's size in the text.
std::vector<uint8_t> SoldierWithEmptyCanvas() {
    sw::SpriteSpec spec{.width = 0, .height = 0};
    spec.frames.push_back({});
    return sw::WriteSprite(spec);
}

// Takes the bytes by value and keeps the first `length` of them.
std::vector<uint8_t> CutShort(std::vector<uint8_t> bytes, size_t length) {
    bytes.resize(length);
    return bytes;
}

// The expected text for SoldierCutShort is built by running aseprite::ParseFile on the same 100
// bytes, so the test fixes only start-up's "Failed to load Soldier.aseprite: " prefix.
const std::vector<FailureCase> failureCases = {
    {"BackgroundMissing", "assets/background.png", std::nullopt,
     "Failed to load background.png: open assets/background.png: No such file or directory"},
    {"BackgroundIsAJpeg", "assets/background.png", JpegBytes(),
     "Failed to load background.png: image: unknown format"},
    {"BackgroundEmpty", "assets/background.png", std::vector<uint8_t>{},
     "Failed to load background.png: image: unknown format"},
    {"BackgroundCutShort", "assets/background.png", DamagedPng(true),
     "Failed to load background.png: png: Read Error"},
    {"BackgroundDamaged", "assets/background.png", DamagedPng(false),
     "Failed to load background.png: png: IDAT: incorrect data check"},
    {"SoldierMissing", "assets/Soldier.aseprite", std::nullopt,
     "Failed to load Soldier.aseprite: failed to read file: open assets/Soldier.aseprite: No such "
     "file or directory"},
    {"SoldierWrongMagic", "assets/Soldier.aseprite", SoldierWithMagic(0x1234),
     "Failed to load Soldier.aseprite: invalid magic number: 1234"},
    {"SoldierCutShort", "assets/Soldier.aseprite", CutShort(SoldierSprite(2, {}), 100),
     "Failed to load Soldier.aseprite: " +
         aseprite::ParseFile(CutShort(SoldierSprite(2, {}), 100)).error().Text()},
    {"SoldierWithoutFrames", "assets/Soldier.aseprite", SoldierWithoutFrames(),
     "Failed to get frame image: frame index 0 out of range"},
    {"SoldierWithEmptyCanvas", "assets/Soldier.aseprite", SoldierWithEmptyCanvas(),
     "Failed to get frame image: empty picture (0x0)"},
    // The first orc comes after the tag lookup and before the sprite line.
    {"OrcMissing", "assets/Orc.aseprite", std::nullopt,
     "Failed to create orc: failed to read file: open assets/Orc.aseprite: No such file or "
     "directory",
     5},
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class StartUpFailureTest : public StartUpTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(StartUpFailureTest, FailsWithItsLine) {
    const FailureCase& c = GetParam();
    WriteAssets({});
    // Every case first removes its file; nullopt leaves it missing, while an empty vector writes
    // an empty file, as in BackgroundEmpty.
    fs::remove(c.path);
    if (c.bytes) {
        WriteFile(c.path, *c.bytes);
    }
    auto game = StartAndCapture();
    ASSERT_FALSE(game);
    EXPECT_EQ(game.error().Text(), c.line);
    // Shows how far start-up got before it stopped.
    EXPECT_EQ(logged.size(), c.animationLines);
}

INSTANTIATE_TEST_SUITE_P(StartUp, StartUpFailureTest, testing::ValuesIn(failureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpTest, BackgroundThatIsADirectoryFailsWithTheSystemError) {
    fs::create_directory("assets/background.png");
    // Calls the loader directly, since no other asset matters; opening the directory works, and
    // the read then fails with the system's error.
    auto image = game::loadImageFromFile("assets/background.png");
    ASSERT_FALSE(image);
    EXPECT_EQ(image.error().Text(), "read assets/background.png: Is a directory");
}

// A header that promises a huge picture is refused before anything is allocated for it.
TEST_F(StartUpTest, RefusesAPictureTooLargeToHold) {
    std::vector<uint8_t> png = PngBytes(16, 8, BackgroundPicture(16, 8));
    const auto putBigEndian = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            png[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
        }
    };
    // A PNG opens with an 8-byte signature, then IHDR's length and type, so the width starts at
    // byte 16 and the height at byte 20.
    putBigEndian(16, 10000);  // IHDR width
    putBigEndian(20, 10000);  // IHDR height
    // IHDR's CRC at byte 29 covers its type and 13 data bytes: 17 bytes from offset 12.
    // Recomputing it keeps the file otherwise valid, so only the size check can refuse it.
    putBigEndian(29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
    WriteFile("assets/huge.png", png);
    auto image = game::loadImageFromFile("assets/huge.png");
    ASSERT_FALSE(image);
    EXPECT_EQ(image.error().Text(), "image: 10000x10000 is too large");
}

// Every PNG colour type becomes the same straight RGBA picture.
TEST_F(StartUpTest, DecodesEveryColourType) {
    struct Case {
        uint32_t format;
        int channels;
    };
    for (const Case c : {Case{PNG_FORMAT_RGBA, 4}, Case{PNG_FORMAT_RGB, 3}, Case{PNG_FORMAT_GA, 2},
                         Case{PNG_FORMAT_GRAY, 1}}) {
        // A grey ramp, so that every format can hold it exactly.
        const int width = 5, height = 2;
        std::vector<uint8_t> samples, expected;
        for (int i = 0; i < width * height; ++i) {
            const auto grey = static_cast<uint8_t>(i * 25);
            // Colour formats take three equal samples and grey formats one; even channel counts
            // carry alpha, set to 255.
            samples.insert(samples.end(), c.channels >= 3 ? 3 : 1, grey);
            if (c.channels % 2 == 0) {
                samples.push_back(255);
            }
            // Whatever the source format, each pixel is expected as grey, grey, grey, 255; the
            // ramp runs 0, 25, ... 225 over ten pixels.
            expected.insert(expected.end(), {grey, grey, grey, 255});
        }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = width;
        image.height = height;
        image.format = c.format;
        // A row stride of 0 means packed rows; a nonzero result means the file was written.
        ASSERT_NE(
            png_image_write_to_file(&image, "assets/picture.png", 0, samples.data(), 0, nullptr),
            0);
        auto loaded = game::loadImageFromFile("assets/picture.png");
        ASSERT_TRUE(loaded) << loaded.error().Text();
        EXPECT_EQ((*loaded)->ReadPixels(), expected) << "format " << c.format;
    }
}

}  // namespace
