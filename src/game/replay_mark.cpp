/*
 * Builds and draws the replay's mark: two centred lines near the top, one with the time played,
 * the whole time and the kills, and one with the hint that ends the watching.
 */
#include "game/replay_mark.h"

#include "common/format.h"
#include "engine/game_loop.h"
#include "game/hints.h"
#include "game/replay_ticks.h"
#include "game/veil.h"

namespace game {
namespace {

constexpr int markBaselineY = 30;  // level with the kill count on the left
constexpr int hintBaselineY = 52;

}  // namespace

std::string TicksAsTime(uint32_t ticks) {
    // Whole seconds, rounded down: with T ticks per second, 102·T ticks print "1:42"; minutes are
    // not capped, so an hour prints "60:00".
    const uint32_t seconds = ticks / engine::TicksPerSecond;
    return quell::Format("%u:%02u", seconds / 60, seconds % 60);
}

std::string ReplayMarkText(const WatchedReplay& watched) {
    const replay::Replay& recording = watched.recording;
    const uint32_t kills = recording.outcome.orcsKilled;
    // The plural drops its s only for exactly one orc.
    return quell::Format("Replay %s / %s, %u orc%s killed",
                         TicksAsTime(watched.playback.TicksGiven()).c_str(),
                         TicksAsTime(recording.tickCount).c_str(), kills, kills == 1 ? "" : "s");
}

void DrawReplayMark(const WatchedReplay& watched, engine::Image& screen) {
    DrawCentredLine(screen, ReplayMarkText(watched), markBaselineY);
    DrawCentredLine(screen, EndWatchingHint(), hintBaselineY);
}

}  // namespace game
