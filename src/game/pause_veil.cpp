#include "game/pause_veil.h"

#include <string_view>

#include "game/constants.h"
#include "game/veil.h"

namespace game {
namespace {

constexpr std::string_view title = "Paused";
constexpr std::string_view hint = "P, Esc or Start, or a click, to play on; M for sound off or on";
constexpr int titleBaselineY = screenHeight / 2 - 20;
constexpr int hintBaselineY = screenHeight / 2 + 30;

}  // namespace

void DrawPauseVeil(engine::Image& screen) {
    DrawVeil(screen);
    DrawLargeTitle(screen, title, titleBaselineY);
    DrawCentredLine(screen, hint, hintBaselineY);
}

}  // namespace game
