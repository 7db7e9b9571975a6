// Hitches: the longest single Update over a busy minute of play at the spawn floor. The game is
// started as the real one is (StartUp, from a copy of the assets, sound on SDL's dummy driver),
// then the spawn interval is set to its floor of 0.5 s: 3600 ticks bring 120 orcs, every spawn
// reads and parses the orc file anew and every frame advance composes a new picture. The soldier
// stands still and swings his sword every 40 ticks when he can, as a player pressing Space would;
// the crowd keeps him hurt (and unable to swing) most of the minute, so the orcs pile up around
// him. His health is beyond reach, so the minute is all play: no death sequence, no game over. Each
// tick is one Update plus one Draw, drawn on the CPU like a frame of the run loop without a GPU;
// the Update alone is what the figure is about, the whole frame is printed beside it.
//
//   build/release/bench/hitch_bench [ASSETS_DIR] [--ticks N]
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_arguments.h"
#include "bench_clock.h"
#include "engine/game_loop.h"
#include "engine/image.h"
#include "game/constants.h"
#include "game/game.h"
#include "game/soldier.h"
#include "game/spawn_schedule.h"
#include "game/startup.h"

namespace {

namespace fs = std::filesystem;

constexpr double frameBudgetMs = 1000.0 / engine::TicksPerSecond;
constexpr int ticksBetweenStrokes = 40;

[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "hitch_bench: %s\n", what.c_str());
    std::exit(1);
}

struct Sample {
    double ms = 0;
    int tick = 0;
};

void report(const char* name, std::vector<Sample> samples) {
    const auto longest = *std::max_element(samples.begin(), samples.end(),
                                           [](auto& a, auto& b) { return a.ms < b.ms; });
    std::sort(samples.begin(), samples.end(), [](auto& a, auto& b) { return a.ms < b.ms; });
    const double median = samples[samples.size() / 2].ms;
    const double p99 = samples[(samples.size() - 1) * 99 / 100].ms;
    std::printf(
        "%-14s longest %7.3f ms at tick %4d (%5.2fx budget)   p99 %6.3f ms   "
        "median %6.3f ms\n",
        name, longest.ms, longest.tick, longest.ms / frameBudgetMs, p99, median);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path assets = "assets";
    bool assetsGiven = false;
    int ticks = 3600;
    bench::Arguments args(argc, argv, "hitch_bench",
                          "usage: hitch_bench [ASSETS_DIR] [--ticks N]\n");
    while (args.Next()) {
        const std::string arg = args.Word();
        if (arg == "--ticks") {
            ticks = args.NumberAfter(arg, 1);
        } else {
            args.MustBeAName(assetsGiven, "assets folder");
            assets = arg;
            assetsGiven = true;
        }
    }
    assets = fs::absolute(assets);
    if (!fs::is_directory(assets)) {
        die("no assets directory at " + assets.string() + " (run from the repository root)");
    }
    const fs::path work = fs::temp_directory_path() / ("hitch_bench." + std::to_string(getpid()));
    fs::create_directories(work);
    fs::copy(assets, work / "assets", fs::copy_options::recursive);
    fs::current_path(work);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    auto started = game::StartUp();
    if (!started) {
        die(started.error().Text());
    }
    game::Game& game = **started;
    game.spawnInterval = game::spawnIntervalFloor;
    game.playerHealth = 1e12;

    auto screen = engine::Image::Blank(game::screenWidth, game::screenHeight);
    std::vector<Sample> updates, frames;
    size_t mostOrcs = 0;
    for (int tick = 0; tick < ticks; ++tick) {
        if (tick % ticksBetweenStrokes == 0) {
            game::StartSwing(game);
        }
        const double start = bench::NowMs();
        (void)game.Update();
        const double updateMs = bench::NowMs() - start;
        screen->Fill({0, 0, 0, 255});
        game.Draw(*screen, {});
        updates.push_back({updateMs, tick});
        frames.push_back({bench::NowMs() - start, tick});
        mostOrcs = std::max(mostOrcs, game.orcs.size());
    }
    std::printf("%s at the spawn floor, timed by %s: %s killed, at most %s at once\n",
                bench::Counted(ticks, "tick").c_str(), bench::ClockName(),
                bench::Counted(game.orcsKilled, "orc").c_str(),
                bench::Counted(static_cast<long long>(mostOrcs), "orc").c_str());
    report("Update", updates);
    report("Update+Draw", frames);

    started->reset();
    fs::current_path(work.parent_path());
    fs::remove_all(work);
    return 0;
}
