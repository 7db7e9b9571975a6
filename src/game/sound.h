// The game's sound: the music loop and the three effect players, set up during start-up, and the
// cue that plays an effect from its start.
#pragma once

#include "common/error.h"
#include "engine/audio.h"

namespace game {

class Game;

// Creates the audio context and the four players and starts the music. On failure the error's
// text is the whole log line (for instance "Failed to load attack.mp3: ...").
quell::Status SetUpSound(Game& game);

// Closes the four sound files, the last opened first; after the run loop has returned.
void CloseSoundFiles(Game& game);

// Rewinds the player and plays it; a missing player is a no-op.
void PlayCue(engine::SoundPlayer* player);

}  // namespace game
