// Sound off and on (M, or a controller's Back): the music plays on silently at its place and the
// effects go on unheard, so that everything is where it would be when the sound comes back. The
// choice is remembered. While the sound is off, from start-up on, a small mark at the top right
// says "Sound off"; for two seconds after the sound is switched on, it says "Sound on"; otherwise
// nothing is drawn there.
#pragma once

#include <cstdint>

#include "engine/game_loop.h"
#include "engine/image.h"

namespace game {

class Game;

// How long "Sound on" stays after the switch: two seconds.
inline constexpr int64_t soundNoteDurationTicks = 2 * engine::TicksPerSecond;

// The switch's part of a tick, in every tick (paused or at the end screen too): switches once for
// each press of the control in the tick, and counts the note's time down.
void UpdateSoundSwitch(Game& game, int presses);

void DrawSoundNote(const Game& game, engine::Image& screen);

}  // namespace game
