// Sound off and on (M, or a controller's Back): the music plays on silently at its place and the
// effects go on unheard, so that everything is where it would be when the sound comes back. The
// choice is remembered. For two seconds after each switch a small note at the top right says
// which way it went ("Sound off" or "Sound on"); otherwise nothing is drawn.
#pragma once

#include <cstdint>

#include "engine/game_loop.h"
#include "engine/image.h"

namespace game {

class Game;

// How long the note stays after a switch: two seconds.
inline constexpr int64_t soundNoteDurationTicks = 2 * engine::TicksPerSecond;

// The switch's part of a tick, in every tick (paused or at the end screen too): switches once for
// each press of the control in the tick, and counts the note's time down.
void UpdateSoundSwitch(Game& game, int presses);

void DrawSoundNote(const Game& game, engine::Image& screen);

}  // namespace game
