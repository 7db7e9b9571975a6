// The mark of a recording being watched, small at the top centre of the scene: "Replay", how far
// the recording has come of its whole time, and the orcs killed in it, with the controls that stop
// the watching on the line below.
#pragma once

#include <cstdint>
#include <string>

#include "engine/image.h"

namespace game {

struct WatchedReplay;

// "Replay 0:12 / 1:42, 17 orcs killed"
std::string ReplayMarkText(const WatchedReplay& watched);

// Minutes and seconds of a number of ticks, rounded down: "1:42".
std::string TicksAsTime(uint32_t ticks);

void DrawReplayMark(const WatchedReplay& watched, engine::Image& screen);

}  // namespace game
