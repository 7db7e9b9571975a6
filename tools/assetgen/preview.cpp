#include "preview.h"

#include "background.h"
#include "game/rules.h"
#include "on_screen.h"

namespace assetgen {
namespace {

// A character's canvas enlarged into the screen pixels the game's drawing covers for it.
void drawCharacter(Canvas& screen, const Canvas& frame, double positionX, bool facingLeft) {
    const ScreenCorner corner = CharacterCorner(positionX);
    Overlay(screen, Enlarged(facingLeft ? Mirrored(frame) : frame, SpriteScale), corner.left,
            corner.top);
}

}  // namespace

Canvas Preview(const Canvas& background, const Canvas& soldierFrame, const Canvas& orcFrame) {
    Canvas screen = background;
    drawCharacter(screen, soldierFrame, 0, false);
    drawCharacter(screen, orcFrame, game::firstOrcX, true);
    return screen;
}

}  // namespace assetgen
