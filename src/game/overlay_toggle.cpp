#include "game/overlay_toggle.h"

#include "game/controls.h"
#include "game/game.h"

namespace game {

void ToggleOverlay(Game& game) {
    if (game.overlayKey.Pressed(IsActionHeld(Action::ShowOverlay))) {
        game.overlayShown = !game.overlayShown;
        game.stillPictureChanges += 1;
    }
}

}  // namespace game
