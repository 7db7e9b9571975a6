// Shared set-up of the orc and combat tests: an orc sprite file with known tag ranges, written into
// a fresh temporary working directory as "assets/Orc.aseprite", where NewOrc looks for it. Every
// frame is an opaque picture whose colours tell its frame index and each pixel's place, so a test
// can see which frame an image shows and whether it is mirrored.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/game_loop.h"
#include "engine/image.h"
#include "game/constants.h"
#include "game/orc.h"
#include "sprite_writer.h"
#include "working_dir_fixture.h"

namespace orctest {

namespace fs = std::filesystem;
namespace sw = spritewriter;

inline constexpr int frameWidth = 8;
inline constexpr int frameHeight = 6;

// Pixel (u, v) of frame f: red tells u, green tells v, blue tells f.
inline uint8_t RedOf(int u) {
    return static_cast<uint8_t>(10 + 30 * u);
}
inline uint8_t GreenOf(int v) {
    return static_cast<uint8_t>(10 + 40 * v);
}
inline uint8_t BlueOf(int frame) {
    return static_cast<uint8_t>(5 + 10 * frame);
}

// The standard orc: 16 frames. Look-alike names ("Walk", "death", "Idle", "Hurt") must be
// ignored, and the later of two "walk" tags wins.
inline constexpr int standardFrames = 16;
inline constexpr int64_t idleStart = 1, idleEnd = 2;
inline constexpr int64_t walkStart = 3, walkEnd = 6;
inline constexpr int64_t attack01Start = 7, attack01End = 8;
inline constexpr int64_t attack02Start = 9, attack02End = 10;
inline constexpr int64_t hurtStart = 11, hurtEnd = 13;
inline constexpr int64_t deathStart = 14, deathEnd = 15;

inline std::vector<sw::TagSpec> StandardTags() {
    return {
        {.name = "walk", .from = 9, .to = 9},     {.name = "Walk", .from = 0, .to = 0},
        {.name = "idle", .from = 1, .to = 2},     {.name = "walk", .from = 3, .to = 6},
        {.name = "attack01", .from = 7, .to = 8}, {.name = "attack02", .from = 9, .to = 10},
        {.name = "Idle", .from = 0, .to = 0},     {.name = "hurt", .from = 11, .to = 13},
        {.name = "Hurt", .from = 0, .to = 0},     {.name = "death", .from = 0, .to = 1},
        {.name = "Death", .from = 14, .to = 15},
    };
}

inline sw::Bytes OrcSprite(int frames, const std::vector<sw::TagSpec>& tags, int width = frameWidth,
                           int height = frameHeight) {
    sw::SpriteSpec spec{.width = static_cast<uint16_t>(width),
                        .height = static_cast<uint16_t>(height)};
    for (int f = 0; f < frames; ++f) {
        sw::CelSpec cel{.width = static_cast<uint16_t>(width),
                        .height = static_cast<uint16_t>(height)};
        for (int v = 0; v < height; ++v) {
            for (int u = 0; u < width; ++u) {
                cel.pixels.insert(cel.pixels.end(), {RedOf(u), GreenOf(v), BlueOf(f), 255});
            }
        }
        sw::FrameSpec frame;
        if (f == 0) {
            frame.chunks.push_back(sw::LayerChunk("Orc"));
            frame.chunks.push_back(sw::TagsChunk(tags));
        }
        frame.chunks.push_back(sw::CompressedCelChunk(cel));
        spec.frames.push_back(std::move(frame));
    }
    return sw::WriteSprite(spec);
}

inline void WriteOrcFile(const sw::Bytes& bytes) {
    fs::create_directories("assets");
    std::ofstream out("assets/Orc.aseprite", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The frame index an orc image shows, read from its top-left pixel.
inline int FrameShown(const engine::Image& image) {
    const std::vector<uint8_t> pixels = image.ReadPixels();
    return (pixels.at(2) - 5) / 10;
}

// Runs each test in its own temporary working directory holding the standard orc file.
class OrcFiles : public gametest::InWorkingDir {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(InWorkingDir::SetUp());
        WriteOrcFile(OrcSprite(standardFrames, StandardTags()));
    }

    // A new orc on the ground line at x.
    static std::unique_ptr<game::Orc> MakeOrc(double x) {
        auto orc = game::NewOrc(x, game::groundOffsetY);
        EXPECT_TRUE(orc) << orc.error().Text();
        return orc ? std::move(*orc) : nullptr;
    }
};

}  // namespace orctest
