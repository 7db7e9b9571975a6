// Placeholder until the sound set-up lands: no sound, no failure.
#include "game/sound.h"

namespace game {

quell::Status SetUpSound(Game&) { return {}; }
void CloseSoundFiles(Game&) {}
void PlayCue(engine::Player*) {}

}  // namespace game
