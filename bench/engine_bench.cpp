// What drawing costs (every draw is CPU code, on every machine):
// a 100 x 100 sprite enlarged ten-fold onto the 1536 x 1024 screen, drawn as the engine draws it
// (only the box of its visible texels) and with that box made to span the whole picture (a
// nearly invisible texel in two corners), which is what drawing the whole sprite costs; the
// opaque background; the HUD's bar and texts.
//
//   build/release/bench/engine_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/image.h"
#include "engine/text.h"
#include "game/constants.h"
#include "game/placed_box.h"

namespace {

using game::screenHeight;
using game::screenWidth;
constexpr int spriteSide = game::characterCanvasSize;

// A character-like picture: a 24 x 40 figure in the middle of a transparent 100 x 100 canvas.
std::unique_ptr<engine::Image> sprite(bool cornersVisible) {
    std::vector<uint8_t> rgba(spriteSide * spriteSide * 4, 0);
    for (int y = 17; y < 57; ++y) {
        for (int x = 38; x < 62; ++x) {
            uint8_t* p = &rgba[(y * spriteSide + x) * 4];
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 4);
            p[2] = 90;
            p[3] = 255;
        }
    }
    if (cornersVisible) {
        rgba[3] = 1;
        rgba[(spriteSide * spriteSide - 1) * 4 + 3] = 1;
    }
    return engine::Image::FromPicture(spriteSide, spriteSide, rgba);
}

std::unique_ptr<engine::Image> screen() {
    auto image = engine::Image::Blank(screenWidth, screenHeight);
    image->Fill({0, 0, 0, 255});
    auto dot = engine::Image::Blank(1, 1);
    dot->Fill({0, 0, 0, 255});
    image->DrawImage(*dot, {});  // holds its pixels from now on
    return image;
}

void drawSprite(benchmark::State& state, bool cornersVisible, bool mirrored) {
    const auto target = screen();
    const auto source = sprite(cornersVisible);
    // Where the game puts a character standing at the centre.
    const double side = spriteSide * game::spriteScale;
    const game::Bounds box = game::PlacedBox(side, side, 0, game::groundOffsetY);
    const double scale = game::spriteScale;
    const engine::GeoM m = mirrored ? engine::GeoM{-scale, 0, 0, scale, box.x + side, box.y}
                                    : engine::GeoM{scale, 0, 0, scale, box.x, box.y};
    for (auto _ : state) {
        target->DrawImage(*source, m);
    }
}

void BM_SpriteTenFoldVisibleBox(benchmark::State& state) {
    drawSprite(state, false, false);
}
void BM_SpriteTenFoldWholePicture(benchmark::State& state) {
    drawSprite(state, true, false);
}
void BM_SpriteTenFoldMirroredVisibleBox(benchmark::State& state) {
    drawSprite(state, false, true);
}
void BM_SpriteTenFoldMirroredWholePicture(benchmark::State& state) {
    drawSprite(state, true, true);
}

// A new picture for every draw, as at an animation frame advance: its making and its first draw,
// which finds its visible box.
void BM_SpriteTenFoldNewImageEachDraw(benchmark::State& state) {
    const auto target = screen();
    for (auto _ : state) {
        const auto source = sprite(false);
        target->DrawImage(*source, {10, 0, 0, 10, 268, 420.8});
    }
}

void BM_Background(benchmark::State& state) {
    const auto target = screen();
    std::vector<uint8_t> rgba(screenWidth * screenHeight * 4, 255);  // opaque, as a background is
    const auto background = engine::Image::FromPicture(screenWidth, screenHeight, rgba);
    for (auto _ : state) {
        target->DrawImage(*background, {});
    }
}

void BM_HudBarsAndText(benchmark::State& state) {
    const auto target = screen();
    for (auto _ : state) {
        auto bar = engine::Image::Blank(300, 20);
        bar->Fill({100, 0, 0, 255});
        target->DrawImage(*bar, {1, 0, 0, 1, 618, 964});
        engine::DrawText(*target, "Orcs Killed: 12", 20, 30, {255, 255, 255, 255});
        engine::DrawText(*target, "Health: 90%", 618, 954, {255, 255, 255, 255});
    }
}

BENCHMARK(BM_SpriteTenFoldVisibleBox);
BENCHMARK(BM_SpriteTenFoldWholePicture);
BENCHMARK(BM_SpriteTenFoldMirroredVisibleBox);
BENCHMARK(BM_SpriteTenFoldMirroredWholePicture);
BENCHMARK(BM_SpriteTenFoldNewImageEachDraw);
BENCHMARK(BM_Background);
BENCHMARK(BM_HudBarsAndText);

}  // namespace
