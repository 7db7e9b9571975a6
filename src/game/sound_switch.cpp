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

void UpdateSoundSwitch(Game& game, bool pressed) {
    if (game.soundNoteTicks == 1) {
        game.stillPictureChanges += 1;  // the note leaves a paused scene too
    }
    game.soundNoteTicks = std::max<int64_t>(game.soundNoteTicks - 1, 0);
    if (!pressed) {
        return;
    }
    game.stillPictureChanges += 1;
    game.settings.settings.muted = !game.settings.settings.muted;
    engine::MuteSound(game.settings.settings.muted);
    game.soundNoteTicks = soundNoteTicks;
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
