// What playing a sent game again costs the scoreboard server, against its floor. The floor is the
// rules' bare tick loop: a game already started, given the recording's ticks one by one. What a
// verifier of the server does on top: start a game (read the art) for every replay, check the
// rules and art it names, and compare the played game with the recorded one. CPU time of the one
// thread that plays, so that other work on a shared machine does not inflate it; 1 / time is
// replays a second a core. Run from the repository root ("assets/...", "tests/replays/...").
//
//   build/release/bench/verify_bench [--benchmark_filter=...]
//   REPLAY=path/to/other.replay build/release/bench/verify_bench
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/log.h"
#include "game/replay_verify.h"
#include "game/startup.h"
#include "replay/replay_file.h"
#include "scores/verify_pool.h"

namespace {

// The long golden replay, unless REPLAY names another.
std::string replayPath() {
    const char* asked = std::getenv("REPLAY");
    return asked != nullptr ? asked : "tests/replays/fighter.replay";
}

void BM_TickLoopFloor(benchmark::State& state) {
    const engine::MuteThisThread quiet;
    auto recorded = replay::ReadReplayFile(replayPath());
    if (!recorded) {
        state.SkipWithError(recorded.error().Text().c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto started = game::StartUp(game::StartSound::Silent);
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError(started.error().Text().c_str());
            return;
        }
        auto played = game::RerunRecordingIn(**started, *recorded);
        benchmark::DoNotOptimize(played);
    }
    state.counters["ticks"] = recorded->tickCount;
}
BENCHMARK(BM_TickLoopFloor)->Unit(benchmark::kMillisecond);

void BM_ServerVerification(benchmark::State& state) {
    const engine::MuteThisThread quiet;
    auto recorded = replay::ReadReplayFile(replayPath());
    if (!recorded) {
        state.SkipWithError(recorded.error().Text().c_str());
        return;
    }
    for (auto _ : state) {
        const scores::Verification verdict = scores::VerifyReplay(*recorded);
        if (!verdict.sameGame) {
            state.SkipWithError(verdict.reason.c_str());
            return;
        }
    }
}
BENCHMARK(BM_ServerVerification)->Unit(benchmark::kMillisecond);

// The part of a verification that does not depend on the game's length.
void BM_StartUpAlone(benchmark::State& state) {
    const engine::MuteThisThread quiet;
    for (auto _ : state) {
        auto started = game::StartUp(game::StartSound::Silent);
        benchmark::DoNotOptimize(started);
    }
}
BENCHMARK(BM_StartUpAlone)->Unit(benchmark::kMillisecond);

}  // namespace
