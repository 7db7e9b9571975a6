// Making a recording tick by tick, and walking one back tick by tick.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "replay/replay_file.h"

namespace replay {

// Adds one tick that ran, with the controls held in it, joining it to the last run when they are
// the same.
void AddTick(Replay& recording, uint8_t held);

// Notes an event in the tick last added.
void AddEvent(Replay& recording, EventKind kind);

// Ends the recording: its outcome is the game's after the last tick added.
void Finish(Replay& recording, uint32_t orcsKilled, Ending ending);

// The ticks of a recording in order, from the first.
class Playback {
  public:
    explicit Playback(const Replay& recording) : recording_(&recording) {}

    // The controls held in the next tick, or nothing once every tick has been given.
    std::optional<uint8_t> Next();
    // The ticks given so far.
    uint32_t TicksGiven() const { return ticksGiven_; }

  private:
    const Replay* recording_;
    size_t run_ = 0;
    uint32_t givenInRun_ = 0;
    uint32_t ticksGiven_ = 0;
};

}  // namespace replay
