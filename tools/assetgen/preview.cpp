#include "preview.h"

#include <cmath>

#include "background.h"

namespace assetgen {
namespace {

constexpr int spriteScale = 10;
constexpr double groundOffsetY = 204.8;
constexpr double firstOrcX = 300;

// Where the game puts a frame's top-left corner for a character at `positionX`; the game rounds
// positions to whole pixels before drawing.
void drawCharacter(Canvas& screen, const Canvas& frame, double positionX, bool facingLeft) {
    const double size = FrameSize * spriteScale;
    const int left = static_cast<int>(std::floor((ScreenWidth - size) * 0.5 + positionX + 0.5));
    const int top = static_cast<int>(std::floor((ScreenHeight - size) * 0.5 + groundOffsetY + 0.5));
    Overlay(screen, Enlarged(facingLeft ? Mirrored(frame) : frame, spriteScale), left, top);
}

}  // namespace

Canvas Preview(const Canvas& background, const Canvas& soldierFrame, const Canvas& orcFrame) {
    Canvas screen = background;
    drawCharacter(screen, soldierFrame, 0, false);
    drawCharacter(screen, orcFrame, firstOrcX, true);
    return screen;
}

}  // namespace assetgen
