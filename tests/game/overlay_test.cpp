// The look inside, drawn over a scene: one-pixel outlines on the outermost pixels each box
// covers, in its own colour, the sword's only while a stroke is live and on the side he faces;
// each character's animation and frame beside its box; the loop's figures at the top right.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/text.h"
#include "game/game.h"
#include "game/overlay.h"
#include "game_fixture.h"
#include "orc_fixture.h"

namespace {

using Pixel = std::array<uint8_t, 4>;

constexpr Pixel sentinel{1, 2, 3, 255};
constexpr Pixel yellow{255, 255, 0, 255};
constexpr Pixel magenta{255, 0, 255, 255};
constexpr Pixel cyan{0, 255, 255, 255};

struct Screen {
    std::unique_ptr<engine::Image> image =
        engine::Image::Blank(game::screenWidth, game::screenHeight);
    Screen() { image->Fill({sentinel[0], sentinel[1], sentinel[2], sentinel[3]}); }
};

struct Frame {
    std::vector<uint8_t> pixels;
    Pixel At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * game::screenWidth + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

Frame drawOverlay(const game::Game& g, const engine::FrameRates& rates = {}) {
    Screen screen;
    game::DrawOverlay(g, rates, *screen.image);
    return {screen.image->ReadPixels()};
}

// The pixels of a box [x0, x1] x [y0, y1] (inclusive) that an outline colours: its border only.
void expectOutline(const Frame& frame, int x0, int y0, int x1, int y1, Pixel color) {
    for (int x = x0 - 1; x <= x1 + 1; ++x) {
        for (int y : {y0, y1}) {
            const bool inside = x >= x0 && x <= x1;
            ASSERT_EQ(frame.At(x, y) == color, inside) << x << "," << y;
        }
    }
    for (int y = y0 - 1; y <= y1 + 1; ++y) {
        for (int x : {x0, x1}) {
            const bool inside = y >= y0 && y <= y1;
            ASSERT_EQ(frame.At(x, y) == color, inside) << x << "," << y;
        }
    }
    EXPECT_EQ(frame.At(x0 + 1, y0 + 1), sentinel) << "the inside stays as it was";
}

// His body box at positionX 0 is 728 ... 808 x 676.8 ... 756.8; the sword's reaches 150 from his
// centre line (768) on the side he faces, 641.8 ... 791.8 high.
TEST(Overlay, SoldierBodyAndLiveSwordOutlines) {
    for (const auto& [attacking, facingLeft] :
         std::vector<std::pair<bool, bool>>{{false, false}, {true, false}, {true, true}}) {
        SCOPED_TRACE(std::string(attacking ? "attacking" : "standing") +
                     (facingLeft ? " facing left" : " facing right"));
        auto g = gamefixture::SoldierGame();
        g->isAttacking = attacking;
        g->facingLeft = facingLeft;
        const Frame frame = drawOverlay(*g);
        if (!attacking) {  // the sword's outline crosses his body box
            ASSERT_NO_FATAL_FAILURE(expectOutline(frame, 728, 677, 807, 756, yellow));
        }
        EXPECT_EQ(frame.At(728, 677), yellow);
        EXPECT_EQ(frame.At(807, 756), yellow);
        const int swordX0 = facingLeft ? 618 : 768;
        if (attacking) {
            EXPECT_EQ(frame.At(swordX0, 642), magenta);
            EXPECT_EQ(frame.At(swordX0 + 149, 791), magenta);
            EXPECT_EQ(frame.At(swordX0 + 149, 793), sentinel);
        }
        const int otherSideX = facingLeft ? 917 : 618;
        EXPECT_NE(frame.At(otherSideX, 642), magenta);
        EXPECT_NE(frame.At(otherSideX, 791), magenta);
    }
}

class OverlayOrcs : public orctest::OrcFiles {};

// An orc's box is the middle 80 x 80 of its placed sprite, whichever way it faces.
TEST_F(OverlayOrcs, EachOrcOutlined) {
    auto g = std::make_unique<game::Game>();
    g->positionX = -600;  // his own outline out of the way
    for (const double x : {-200.0, 300.0}) {
        g->orcs.push_back(MakeOrc(x));
    }
    g->orcs.back()->facingLeft = true;
    const Frame frame = drawOverlay(*g);
    for (const auto& orc : g->orcs) {
        const game::Bounds box = orc->GetBounds();
        const int x0 = static_cast<int>(box.x), y0 = static_cast<int>(box.y + 0.5);
        ASSERT_NO_FATAL_FAILURE(expectOutline(frame, x0, y0, x0 + 79, y0 + 79, cyan));
    }
}

// The label as the font draws it, with its shadow, left-aligned on the box and 4 above it.
Frame expectedText(const std::vector<std::pair<std::string, std::pair<int, int>>>& texts,
                   Pixel color) {
    Screen screen;
    for (const auto& [text, at] : texts) {
        engine::DrawText(*screen.image, text, at.first + 1, at.second + 1, {0, 0, 0, 255});
        engine::DrawText(*screen.image, text, at.first, at.second,
                         {color[0], color[1], color[2], color[3]});
    }
    return {screen.image->ReadPixels()};
}

// The sword's outline may cross a label between its letters.
void expectRegion(const Frame& got, const Frame& want, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (got.At(x, y) == magenta && want.At(x, y) == sentinel) {
                continue;
            }
            ASSERT_EQ(got.At(x, y), want.At(x, y)) << x << "," << y;
        }
    }
}

// The tag his state plays, by the precedence of his animation: dying, hurt, the stroke, walking.
TEST(Overlay, SoldierLabelNamesHisAnimationAndFrame) {
    struct Case {
        game::PlayerState state;
        bool attacking, walking;
        int64_t frame;
        std::string label;
    };
    for (const Case& c : {
             Case{game::PlayerStateAlive, false, false, 2, "Idle 2"},
             Case{game::PlayerStateAlive, false, true, 7, "Walk 7"},
             Case{game::PlayerStateAlive, true, true, 15, "Attack02 15"},
             Case{game::PlayerStateHurt, true, false, 21, "Hurt 21"},
             Case{game::PlayerStateDying, false, true, 30, "Death 30"},
         }) {
        auto g = gamefixture::SoldierGame();
        g->playerState = c.state;
        g->isAttacking = c.attacking;
        g->isWalking = c.walking;
        g->currentFrame = c.frame;
        const Frame want = expectedText({{c.label, {728, 672}}}, yellow);
        ASSERT_NO_FATAL_FAILURE(expectRegion(drawOverlay(*g), want, 700, 650, 900, 675)) << c.label;
    }
}

TEST_F(OverlayOrcs, OrcLabelNamesItsAnimationAndFrame) {
    auto g = std::make_unique<game::Game>();
    g->positionX = -600;
    g->orcs.push_back(MakeOrc(300));
    game::Orc& orc = *g->orcs.back();
    orc.state = game::OrcStateDeath;
    orc.currentFrame = 14;
    const game::Bounds box = orc.GetBounds();
    const int x = static_cast<int>(box.x), y = static_cast<int>(box.y) - 4;
    const Frame want = expectedText({{"Death 14", {x, y}}}, cyan);
    expectRegion(drawOverlay(*g), want, x - 5, y - 14, x + 80, y + 2);
}

// Right-aligned 20 pixels from the edge, from the kill count's baseline down.
TEST(Overlay, FiguresAtTheTopRight) {
    auto g = gamefixture::SoldierGame();
    g->orcs.resize(3);  // counted, not drawn
    const Frame frame =
        drawOverlay(*g, {.frameMilliseconds = 4.04, .ticksPerSecond = 60, .framesPerSecond = 57});
    std::vector<std::pair<std::string, std::pair<int, int>>> lines;
    int baseline = 30;
    for (const std::string line : {"frame 4.0 ms", "60 ticks/s", "57 frames/s", "3 orcs"}) {
        lines.push_back({line, {1536 - 20 - 7 * static_cast<int>(line.size()), baseline}});
        baseline += 16;
    }
    const Frame want = expectedText(lines, {255, 255, 255, 255});
    expectRegion(frame, want, 1300, 0, 1535, 100);
}

}  // namespace
