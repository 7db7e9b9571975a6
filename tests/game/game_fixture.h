// The game tests' shared set-up, for start-up, drawing and player tests alike: a soldier sprite
// file whose pictures tell their frame index and each pixel's place, PNG files, a temporary working
// directory with an "assets" folder, log capture without the date prefix, and a Game with the
// soldier's start values.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "aseprite/aseprite.h"
#include "engine/game_loop.h"
#include "engine/image.h"
#include "game/game.h"
#include "game/rules.h"
#include "sprite_writer.h"
#include "working_dir_fixture.h"

namespace gamefixture {

namespace fs = std::filesystem;
namespace sw = spritewriter;

inline constexpr int soldierWidth = 4;
inline constexpr int soldierHeight = 3;

// Pixel (u, v) of frame f: red tells u, green tells v, blue tells f. The bottom-right pixel is
// transparent (with colour bytes, which must not show).
inline uint8_t RedOf(int u) {
    return static_cast<uint8_t>(20 + 50 * u);
}
inline uint8_t GreenOf(int v) {
    return static_cast<uint8_t>(30 + 60 * v);
}
inline uint8_t BlueOf(int frame) {
    return static_cast<uint8_t>(5 + 7 * frame);
}
inline bool IsTransparentTexel(int u, int v) {
    return u == soldierWidth - 1 && v == soldierHeight - 1;
}

inline sw::Bytes SoldierSprite(int frames, const std::vector<sw::TagSpec>& tags,
                               int width = soldierWidth, int height = soldierHeight) {
    sw::SpriteSpec spec{.width = static_cast<uint16_t>(width),
                        .height = static_cast<uint16_t>(height)};
    for (int f = 0; f < frames; ++f) {
        sw::CelSpec cel{.width = static_cast<uint16_t>(width),
                        .height = static_cast<uint16_t>(height)};
        for (int v = 0; v < height; ++v) {
            for (int u = 0; u < width; ++u) {
                const uint8_t alpha = IsTransparentTexel(u, v) ? 0 : 255;
                cel.pixels.insert(cel.pixels.end(), {RedOf(u), GreenOf(v), BlueOf(f), alpha});
            }
        }
        sw::FrameSpec frame;
        if (f == 0) {
            frame.chunks.push_back(sw::LayerChunk("Soldier"));
            frame.chunks.push_back(sw::TagsChunk(tags));
        }
        frame.chunks.push_back(sw::CompressedCelChunk(cel));
        spec.frames.push_back(std::move(frame));
    }
    return sw::WriteSprite(spec);
}

// The frame index a soldier image shows, read from its top-left pixel.
inline int FrameShown(const engine::Image& image) {
    return (image.ReadPixels().at(2) - 5) / 7;
}

inline void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A PNG of straight-alpha RGBA pixels, rows from the top.
inline std::vector<uint8_t> PngBytes(int width, int height, const std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<uint32_t>(width);
    image.height = static_cast<uint32_t>(height);
    image.format = PNG_FORMAT_RGBA;
    size_t size = 0;
    EXPECT_NE(png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr), 0);
    std::vector<uint8_t> bytes(size);
    EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr), 0)
        << image.message;
    bytes.resize(size);
    return bytes;
}

// Pixel (x, y) of a background picture: a colour that tells its place.
inline std::array<uint8_t, 4> BackgroundPixel(int x, int y) {
    return {static_cast<uint8_t>(x * 9), static_cast<uint8_t>(y * 13), 77, 255};
}

inline std::vector<uint8_t> BackgroundPicture(int width, int height) {
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto pixel = BackgroundPixel(x, y);
            rgba.insert(rgba.end(), pixel.begin(), pixel.end());
        }
    }
    return rgba;
}

// The logged lines of `captured`, each checked for its "YYYY/MM/DD HH:MM:SS " prefix and
// returned without it.
inline std::vector<std::string> LoggedLines(const std::string& captured) {
    static const std::regex stamp(R"(^\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} )");
    std::vector<std::string> lines;
    std::istringstream in(captured);
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        EXPECT_TRUE(std::regex_search(line, match, stamp)) << "no date prefix: " << line;
        lines.push_back(match.empty() ? line : match.suffix().str());
    }
    return lines;
}

// Runs each test in a fresh temporary working directory with an empty "assets" folder.
class AssetDirTest : public gametest::InWorkingDir {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(InWorkingDir::SetUp());
        fs::create_directory("assets");
    }
};

struct Range {
    int64_t start = 0, end = 0;
};

struct SoldierRanges {
    Range idle{0, 3}, walk{4, 9}, attack{10, 13}, hurt{14, 16}, death{17, 19};
};
inline constexpr int soldierFrames = 22;  // the ranges above and two frames beyond them

// A Game as start-up leaves it, with the soldier file and ranges given and no orcs, sound or
// background: the tests here drive the soldier alone.
inline std::unique_ptr<game::Game> SoldierGame(const SoldierRanges& ranges = {},
                                               int frames = soldierFrames) {
    auto game = std::make_unique<game::Game>();
    auto file = aseprite::ParseFile(SoldierSprite(frames, {}));
    EXPECT_TRUE(file) << file.error().Text();
    game->asepriteFile = std::move(*file);
    auto picture = game->asepriteFile.GetFrameImage(0);
    EXPECT_TRUE(picture);
    game->soldierSprite =
        engine::Image::FromPicture(picture->Width, picture->Height, picture->Pixels);
    game->idleFrameStart = ranges.idle.start;
    game->idleFrameEnd = ranges.idle.end;
    game->walkFrameStart = ranges.walk.start;
    game->walkFrameEnd = ranges.walk.end;
    game->attackFrameStart = ranges.attack.start;
    game->attackFrameEnd = ranges.attack.end;
    game->hurtFrameStart = ranges.hurt.start;
    game->hurtFrameEnd = ranges.hurt.end;
    game->deathFrameStart = ranges.death.start;
    game->deathFrameEnd = ranges.death.end;
    game->currentFrame = ranges.idle.start;
    game->frameDuration = game::animationFrameSeconds;
    game->walkSpeed = game::soldierWalkSpeed;
    game->playerState = game::PlayerStateAlive;
    game->playerHealth = game::soldierFullHealth;
    game->flashVisible = true;
    game->spawnInterval = game::firstSpawnInterval;
    return game;
}

}  // namespace gamefixture
