#include "game/pause.h"

#include <string_view>

#include "game/constants.h"
#include "game/controls.h"
#include "game/game.h"
#include "game/veil.h"

namespace game {
namespace {

constexpr std::string_view title = "Paused";
constexpr std::string_view hint = "P, Esc or Start, or a click, to play on; M for sound off or on";
constexpr int titleBaselineY = screenHeight / 2 - 20;
constexpr int hintBaselineY = screenHeight / 2 + 30;

}  // namespace

bool UpdatePause(Game& game, const Controls& controls) {
    if (game.windowPause.focusLost || game.windowPause.hidden) {
        PauseGame(game);
    }
    game.windowPause = {};
    if (controls.pause) {
        game.paused ? PlayOn(game) : PauseGame(game);
    } else if (controls.click && game.paused) {
        PlayOn(game);
    }
    return game.paused;
}

void PauseOnWindowChange(Game& game, engine::WindowChange change) {
    switch (change) {
        case engine::WindowChange::FocusLost:
        case engine::WindowChange::FocusGained:
            game.windowPause.focusLost = change == engine::WindowChange::FocusLost;
            break;
        case engine::WindowChange::Minimised:
        case engine::WindowChange::Restored:
            game.windowPause.hidden = change == engine::WindowChange::Minimised;
            break;
        case engine::WindowChange::EnteredFullscreen:
        case engine::WindowChange::LeftFullscreen:
            break;
    }
}

void PauseGame(Game& game) {
    if (game.paused) {
        return;
    }
    game.paused = true;
    if (game.audioContext) {
        game.audioContext->Pause();
    }
}

void PlayOn(Game& game) {
    if (!game.paused) {
        return;
    }
    game.paused = false;
    if (game.audioContext) {
        game.audioContext->Resume();
    }
}

void DrawPauseVeil(engine::Image& screen) {
    DrawVeil(screen);
    DrawLargeTitle(screen, title, titleBaselineY);
    DrawCentredLine(screen, hint, hintBaselineY);
}

}  // namespace game
