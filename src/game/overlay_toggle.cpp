/*
 * Flips game.overlayShown when the tick's controls carry the overlay press, and bumps
 * game.stillPictureChanges.
 */
#include "game/overlay_toggle.h"

#include "game/controls.h"
#include "game/game.h"

namespace game {

void ToggleOverlay(Game& game, const Controls& controls) {
    if (controls.overlay) {
        game.overlayShown = !game.overlayShown;
        game.stillPictureChanges += 1;
    }
}

}  // namespace game
