// The committed files of assets/ against the generator and against what the game assumes of them:
// that tools/assetgen makes the images again byte for byte, that the sprite files carry the tags
// the game looks up, that the characters stand where the collision boxes expect them, that the
// background leaves the HUD readable, and that the sounds are short, clear of clipping and loop
// without a seam. The MP3 encoding itself needs lame and is checked only through its results.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "aseprite/aseprite.h"
#include "assets.h"
#include "background.h"
#include "game/placed_box.h"
#include "game/sound_files.h"
#include "music.h"
#include "palette.h"
#include "synth.h"

namespace {

namespace fs = std::filesystem;

const fs::path assetsDir = fs::path(QUELL_SOURCE_DIR) / "assets";

std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "assetgen-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path); }
};

TEST(Assets, GeneratorRemakesTheImageFilesByteForByte) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    auto written = assetgen::WriteImageAssets(dir.path.string());
    ASSERT_TRUE(written) << written.error().Text();
    for (const char* name : {"Soldier.aseprite", "Orc.aseprite", "background.png"}) {
        const auto committed = readBytes(assetsDir / name);
        ASSERT_FALSE(committed.empty()) << name;
        EXPECT_TRUE(readBytes(dir.path / name) == committed)
            << name << " differs from a fresh run of the generator; run assetgen assets";
    }
}

// ---- Sprite files -------------------------------------------------------------------------------

struct ExpectedTag {
    const char* name;
    int minFrames;
    int maxFrames;
};

struct SpriteCase {
    const char* file;
    std::vector<ExpectedTag> tags;
};

const std::vector<SpriteCase> spriteCases{
    {"Soldier.aseprite",
     {{"Idle", 6, 6},
      {"Walk", 8, 8},
      {"Attack01", 6, 6},
      {"Attack02", 6, 6},
      {"Hurt", 4, 4},
      {"Death", 4, 6}}},
    {"Orc.aseprite",
     {{"idle", 6, 6},
      {"walk", 8, 8},
      {"attack01", 6, 6},
      {"attack02", 6, 6},
      {"hurt", 4, 4},
      {"Death", 4, 6}}},
};

using game::centreColumn;  // the frame's centre line lies on this column's left edge
using game::feetRow;
constexpr int maxReach = 15;  // the sword box reaches 15 pixels in front of the centre line

struct Extent {
    int left = game::characterCanvasSize;
    int top = game::characterCanvasSize;
    int right = -1;
    int bottom = -1;
};

Extent opaqueExtent(const aseprite::Picture& picture, int fromRow = 0) {
    Extent extent;
    for (int y = fromRow; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            if (picture.Pixels[(static_cast<size_t>(y) * picture.Width + x) * 4 + 3] != 0) {
                extent.left = std::min(extent.left, x);
                extent.top = std::min(extent.top, y);
                extent.right = std::max(extent.right, x);
                extent.bottom = std::max(extent.bottom, y);
            }
        }
    }
    return extent;
}

bool hasMissingColour(const aseprite::Picture& picture) {
    const auto m = assetgen::palette::Missing;
    for (size_t i = 0; i + 3 < picture.Pixels.size(); i += 4) {
        if (picture.Pixels[i] == m.r && picture.Pixels[i + 1] == m.g &&
            picture.Pixels[i + 2] == m.b && picture.Pixels[i + 3] != 0) {
            return true;
        }
    }
    return false;
}

void PrintTo(const SpriteCase& sprite, std::ostream* out) {
    *out << sprite.file;
}

class SpriteFile : public testing::TestWithParam<SpriteCase> {};

TEST_P(SpriteFile, HasTheCanvasAndTagsTheGameLooksUp) {
    const SpriteCase& sprite = GetParam();
    auto file = aseprite::LoadFile((assetsDir / sprite.file).string());
    ASSERT_TRUE(file) << file.error().Text();
    EXPECT_EQ(file->Header.Width, game::characterCanvasSize);
    EXPECT_EQ(file->Header.Height, game::characterCanvasSize);
    EXPECT_EQ(file->Header.ColorDepth, 32);
    ASSERT_EQ(file->Tags.size(), sprite.tags.size());
    int next = 0;
    for (size_t i = 0; i < sprite.tags.size(); ++i) {
        const aseprite::Tag& tag = file->Tags[i];
        const ExpectedTag& expected = sprite.tags[i];
        EXPECT_EQ(tag.Name, expected.name);
        EXPECT_EQ(tag.FromFrame, next) << expected.name << " does not follow the tag before it";
        const int frames = tag.ToFrame - tag.FromFrame + 1;
        EXPECT_GE(frames, expected.minFrames) << expected.name;
        EXPECT_LE(frames, expected.maxFrames) << expected.name;
        next = tag.ToFrame + 1;
    }
    EXPECT_EQ(next, file->Header.Frames) << "frames outside every tag";
    for (int frame = 0; frame < file->Header.Frames; ++frame) {
        auto picture = file->GetFrameImage(frame);
        ASSERT_TRUE(picture) << picture.error().Text();
        EXPECT_FALSE(hasMissingColour(*picture))
            << "frame " << frame << " uses a colour no legend has";
        EXPECT_EQ(file->Frames[frame].Header.Duration, 100);
    }
}

// The collision boxes assume a character of a fixed size standing on the ground line, and the
// sword box assumes a reach of 15 pixels at most.
TEST_P(SpriteFile, CharacterStandsWhereTheCollisionBoxesExpectIt) {
    const SpriteCase& sprite = GetParam();
    auto file = aseprite::LoadFile((assetsDir / sprite.file).string());
    ASSERT_TRUE(file) << file.error().Text();
    int longestReach = 0;
    for (const aseprite::Tag& tag : file->Tags) {
        const bool standing = tag.Name != "Death";
        const bool upright = tag.Name == sprite.tags[0].name || tag.Name == sprite.tags[1].name;
        for (int frame = tag.FromFrame; frame <= tag.ToFrame; ++frame) {
            auto picture = file->GetFrameImage(frame);
            ASSERT_TRUE(picture);
            const Extent all = opaqueExtent(*picture);
            const std::string where = tag.Name + " frame " + std::to_string(frame);
            EXPECT_EQ(all.bottom, feetRow)
                << where << (standing ? ": feet off the ground" : ": not lying on the ground");
            const int reach = all.right + 1 - centreColumn;
            EXPECT_LE(reach, maxReach) << where;
            longestReach = std::max(longestReach, reach);
            if (upright) {
                EXPECT_GE(feetRow - all.top + 1, 18) << where;
                EXPECT_LE(feetRow - all.top + 1, 26) << where;
                // The legs stand astride the centre line.
                const Extent legs = opaqueExtent(*picture, feetRow - 4);
                EXPECT_NEAR((legs.left + legs.right + 1) / 2.0, centreColumn, 2.0) << where;
            }
        }
    }
    EXPECT_GE(longestReach, 13) << "the weapon never reaches out to the sword box";
}

INSTANTIATE_TEST_SUITE_P(Assets, SpriteFile, testing::ValuesIn(spriteCases), [](const auto& info) {
    return std::string(info.param.file).substr(0, std::string(info.param.file).find('.'));
});

// ---- Background ---------------------------------------------------------------------------------

int luma(assetgen::Rgba c) {
    return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

TEST(Assets, BackgroundKeepsTheGroundLineAndQuietsTheHud) {
    const assetgen::Canvas picture = assetgen::Background();
    ASSERT_EQ(picture.width, 1536);
    ASSERT_EQ(picture.height, 1024);
    const assetgen::Rgba grass = assetgen::palette::scenery::GrassLight;
    for (int x = 0; x < picture.width; ++x) {
        ASSERT_EQ(picture.At(x, assetgen::GroundTop), grass) << "column " << x;
        ASSERT_NE(picture.At(x, assetgen::GroundTop - 1), grass) << "column " << x;
    }
    // White HUD text needs a dark, even ground: the kill counter top left, the health text and
    // bar in the bottom 100 rows.
    auto darkest = [&](int left, int top, int right, int bottom) {
        int brightest = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                brightest = std::max(brightest, luma(picture.At(x, y)));
            }
        }
        return brightest;
    };
    EXPECT_LT(darkest(0, 0, 200, 50), 70) << "kill counter corner";
    EXPECT_LT(darkest(0, 924, 1536, 1024), 80) << "health bar band";
}

TEST(Assets, BackgroundIsAnIndexedPngOfTheScreenSize) {
    const auto bytes = readBytes(assetsDir / "background.png");
    ASSERT_GE(bytes.size(), 33u);
    auto be32 = [&](size_t at) {
        return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
               (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
    };
    EXPECT_EQ(be32(16), 1536u);
    EXPECT_EQ(be32(20), 1024u);
    EXPECT_EQ(bytes[25], 3) << "colour type: palette";
}

// ---- Sound --------------------------------------------------------------------------------------

float peakOf(const assetgen::Stereo& sound) {
    float peak = 0;
    for (const auto* channel : {&sound.left, &sound.right}) {
        for (float s : *channel) {
            peak = std::max(peak, std::abs(s));
        }
    }
    return peak;
}

// Rendering the music takes a while in a sanitizer build, so the sounds are made once for all.
class Sounds : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        sounds = std::make_unique<assetgen::SoundAssets>(assetgen::RenderSoundAssets());
    }
    static void TearDownTestSuite() { sounds.reset(); }
    static inline std::unique_ptr<assetgen::SoundAssets> sounds;
};

TEST_F(Sounds, AreShortLoudEnoughAndNeverClip) {
    const double minusOneDb = std::pow(10.0, -1.0 / 20);
    struct Case {
        const char* name;
        const assetgen::Stereo* sound;
        double maxSeconds;
    } cases[] = {{"attack", &sounds->attack, 0.4},
                 {"orc_hit", &sounds->orcHit, 0.5},
                 {"orc_die", &sounds->orcDie, 1.0}};
    for (const Case& c : cases) {
        EXPECT_LT(c.sound->Frames(), c.maxSeconds * assetgen::SampleRate) << c.name;
        EXPECT_LE(peakOf(*c.sound), minusOneDb) << c.name;
        EXPECT_GT(peakOf(*c.sound), peakOf(sounds->music)) << c.name << " would drown in the music";
    }
    const double musicSeconds = static_cast<double>(sounds->music.Frames()) / assetgen::SampleRate;
    EXPECT_GE(musicSeconds, 30);
    EXPECT_LE(musicSeconds, 90);
    EXPECT_EQ(sounds->music.Frames(), assetgen::MusicLoopFrames());
    EXPECT_LE(peakOf(sounds->music), minusOneDb);
}

// Played in a loop, the last sample is followed by the first: that step must be an ordinary one,
// not a click. Compared with the steps between neighbouring samples inside the loop.
TEST_F(Sounds, MusicJoinsItsEndToItsStartWithoutAClick) {
    for (const auto* channel : {&sounds->music.left, &sounds->music.right}) {
        const std::vector<float>& x = *channel;
        std::vector<float> steps;
        for (size_t i = 1; i < x.size(); ++i) {
            steps.push_back(std::abs(x[i] - x[i - 1]));
        }
        const auto percentile99 =
            steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
        std::nth_element(steps.begin(), percentile99, steps.end());
        const float typical = *percentile99;
        EXPECT_LE(std::abs(x.front() - x.back()), typical);
    }
}

// The decoder loops sample-exactly only when lame's Info tag gives the encoder delay and padding.
TEST(Assets, SoundFilesAre44100HzStereoMp3sWithAnInfoTag) {
    for (const game::SoundAsset& sound : game::soundFiles) {
        const std::string name(sound.file);
        const auto bytes = readBytes(assetsDir / name);
        ASSERT_GE(bytes.size(), 200u) << name;
        ASSERT_EQ(bytes[0], 0xFF) << name << ": no MPEG frame at the start";
        EXPECT_EQ(bytes[1] & 0xFE, 0xFA) << name << ": not MPEG-1 layer III";
        EXPECT_EQ((bytes[2] >> 2) & 3, 0) << name << ": not 44100 Hz";
        EXPECT_NE(bytes[3] >> 6, 3) << name << ": mono";
        const std::string head(bytes.begin(), bytes.begin() + 200);
        EXPECT_TRUE(head.find("Info") != std::string::npos ||
                    head.find("Xing") != std::string::npos)
            << name;
        EXPECT_NE(head.find("LAME"), std::string::npos) << name;
    }
}

}  // namespace
