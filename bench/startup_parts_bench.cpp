// The parts of the game's start-up that read files, each on its own: the background picture
// (PNG), the soldier's sprite file with its first frame, and one orc (which every spawn repeats).
// Run from the repository root, where "assets/..." is found.
//
//   build/release/bench/startup_parts_bench
#include <benchmark/benchmark.h>

#include "aseprite/aseprite.h"
#include "engine/game_loop.h"
#include "game/constants.h"
#include "game/image_loader.h"
#include "game/orc.h"

namespace {

void BM_LoadBackgroundPng(benchmark::State& state) {
    for (auto _ : state) {
        auto image = game::loadImageFromFile("assets/background.png");
        if (!image) {
            state.SkipWithError(image.error().Text().c_str());
            return;
        }
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_LoadBackgroundPng)->Unit(benchmark::kMillisecond);

void BM_LoadSoldierAndFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto file = aseprite::LoadFile("assets/Soldier.aseprite");
        if (!file) {
            state.SkipWithError(file.error().Text().c_str());
            return;
        }
        auto sprite = file->GetFrameImage(0).and_then(game::imageFromPicture);
        benchmark::DoNotOptimize(sprite);
    }
}
BENCHMARK(BM_LoadSoldierAndFirstFrame)->Unit(benchmark::kMicrosecond);

void BM_NewOrc(benchmark::State& state) {
    for (auto _ : state) {
        auto orc = game::NewOrc(0, game::groundOffsetY);
        if (!orc) {
            state.SkipWithError(orc.error().Text().c_str());
            return;
        }
        benchmark::DoNotOptimize(orc);
    }
}
BENCHMARK(BM_NewOrc)->Unit(benchmark::kMicrosecond);

}  // namespace
