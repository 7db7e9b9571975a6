// The art tools lay the background's cells and the preview's characters on the screen pixels that
// the game's drawing covers for a character's canvas; the game's own drawing says which those are.
#include "on_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/image.h"
#include "game/placement.h"
#include "game/rules.h"

namespace {

// The top-left pixel that the game covers when it draws an opaque character canvas at positionX
// on the ground line.
assetgen::ScreenCorner drawnCorner(double positionX) {
    constexpr int size = game::characterCanvasSize;
    const auto frame =
        engine::Image::FromPicture(size, size, std::vector<uint8_t>(size_t{size} * size * 4, 255));
    const auto screen = engine::Image::Blank(game::screenWidth, game::screenHeight);
    game::DrawSprite(*screen, *frame, positionX, game::groundOffsetY, false);
    const std::vector<uint8_t> pixels = screen->ReadPixels();
    for (int y = 0; y < game::screenHeight; ++y) {
        for (int x = 0; x < game::screenWidth; ++x) {
            if (pixels[(size_t(y) * game::screenWidth + x) * 4 + 3] != 0) {
                return {x, y};
            }
        }
    }
    return {-1, -1};
}

// Whole, fractional and half-pixel positions: a box edge on a pixel centre is covered.
TEST(OnScreen, CharacterCornerIsWhereTheGameDrawsTheCanvas) {
    for (double positionX : {0.0, game::firstOrcX, -37.25, 0.5, 12.7}) {
        const assetgen::ScreenCorner drawn = drawnCorner(positionX);
        const assetgen::ScreenCorner corner = assetgen::CharacterCorner(positionX);
        EXPECT_EQ(corner.left, drawn.left) << "positionX " << positionX;
        EXPECT_EQ(corner.top, drawn.top) << "positionX " << positionX;
    }
}

}  // namespace
