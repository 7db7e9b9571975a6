/*
 * Draws the paused screen over the scene: the veil first so the text sits on it, then the title 20
 * pixels above the middle and the hint 30 below.
 */
#include "game/pause_veil.h"

#include <string_view>

#include "game/constants.h"
#include "game/hints.h"
#include "game/veil.h"

namespace game {
namespace {

constexpr std::string_view title = "Paused";
constexpr int titleBaselineY = screenHeight / 2 - 20;
constexpr int hintBaselineY = screenHeight / 2 + 30;

}  // namespace

void DrawPauseVeil(engine::Image& screen, bool watching) {
    DrawVeil(screen);
    DrawLargeTitle(screen, title, titleBaselineY);
    DrawCentredLine(screen, PauseHint(watching), hintBaselineY);
}

}  // namespace game
