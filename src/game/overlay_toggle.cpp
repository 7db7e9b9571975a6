#include "game/overlay_toggle.h"

#include "game/game.h"

namespace game {

bool OverlayKeyHeld() {
    return false;
}

void ToggleOverlay(Game& game) {
    if (game.overlayKey.Pressed(OverlayKeyHeld())) {
        game.overlayShown = !game.overlayShown;
    }
}

}  // namespace game
