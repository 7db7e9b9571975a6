/*
 * Builds a recording while the game runs and plays one back. AddTick grows tickCount and the runs,
 * AddEvent stamps each event with the tick last added, and Finish sets the end tick to tickCount,
 * which is exactly what the decoder demands. Playback walks the runs with a run index and a count
 * of ticks given within that run.
 */
#include "replay/replay_cursor.h"

namespace replay {

void AddTick(Replay& recording, uint8_t held) {
    recording.tickCount += 1;
    // A tick with the same controls as the one before lengthens the last run, so holding one
    // control for 200 ticks stays a single run of 200.
    if (!recording.runs.empty() && recording.runs.back().held == held) {
        recording.runs.back().ticks += 1;
    } else {
        recording.runs.push_back({held, 1});
    }
}

void AddEvent(Replay& recording, EventKind kind) {
    // Events take the current tickCount, so AddTick must come first: an event stamped tick 0 is
    // refused when decoded.
    recording.events.push_back({recording.tickCount, kind});
}

void Finish(Replay& recording, uint32_t orcsKilled, Ending ending) {
    recording.outcome = {.orcsKilled = orcsKilled, .endTick = recording.tickCount, .ending = ending};
}

std::optional<uint8_t> Playback::Next() {
    const auto& runs = recording_->runs;
    // Skips every run already given in full, and any run of zero ticks; once past the last run,
    // each later call returns nothing.
    while (run_ < runs.size() && givenInRun_ == runs[run_].ticks) {
        ++run_;
        givenInRun_ = 0;
    }
    if (run_ == runs.size()) {
        return std::nullopt;
    }
    ++givenInRun_;
    ++ticksGiven_;
    return runs[run_].held;
}

}  // namespace replay
