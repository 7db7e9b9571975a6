#include "game/sound_switch.h"

#include <algorithm>
#include <string_view>

#include "engine/audio.h"
#include "engine/text.h"
#include "game/constants.h"
#include "game/game.h"

namespace game {
namespace {

constexpr engine::Color noteColor{255, 255, 255, 255};
constexpr int noteRightMargin = 20;
constexpr int noteBaselineY = 30;  // level with the kill count on the left

}  // namespace

void UpdateSoundSwitch(Game& game, int presses) {
    game.soundNoteTicks = std::max<int64_t>(game.soundNoteTicks - 1, 0);
    if (presses == 0) {
        return;
    }
    // Each press switches: two in one tick leave the sound as it was, and show the note.
    if (presses % 2 != 0) {
        game.settings.settings.muted = !game.settings.settings.muted;
    }
    engine::MuteSound(game.settings.settings.muted);
    game.soundNoteTicks = soundNoteDurationTicks;
    SaveSettings(game.settings);
}

void DrawSoundNote(const Game& game, engine::Image& screen) {
    const bool muted = game.settings.settings.muted;
    if (!muted && game.soundNoteTicks <= 0) {
        return;
    }
    const std::string_view note = muted ? "Sound off" : "Sound on";
    const int width = engine::TextWidth(note);
    engine::DrawText(screen, note, screenWidth - noteRightMargin - width, noteBaselineY, noteColor);
}

}  // namespace game
