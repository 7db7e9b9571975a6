/*
 * Draws a game::Game onto a screen pre-filled with a marker colour and checks the pixels read
 * back. The tests cover the background, the soldier's box and its mirroring, when a dying soldier
 * is hidden, the health bar's fill, the HUD texts, the pause veil and the order the orcs are drawn
 * in. Pixels Draw leaves alone keep the marker, so each test can tell what was written from what
 * was not. The expected pixels come from the fixture's known pictures or, for the texts and the
 * last orc, from drawing the same thing alone on a second marker screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/text.h"
#include "game/game.h"
#include "game_fixture.h"

namespace {

using namespace gamefixture;
using Pixel = std::array<uint8_t, 4>;

// A pixel still this colour after Draw was not written; the tests compare against it to find where
// drawing stopped.
constexpr Pixel sentinel{1, 2, 3, 255};
constexpr Pixel white{255, 255, 255, 255};
constexpr Pixel barRed{100, 0, 0, 255};
constexpr Pixel barGreen{0, 255, 0, 255};

// The screen and its pixels after one Draw of a game.
struct Frame {
    std::vector<uint8_t> pixels;
    int width = game::screenWidth;

    // Pixels are RGBA bytes, row after row, so x, y starts at byte (y × width + x) × 4. Callers
    // keep x and y on the screen.
    Pixel At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

std::unique_ptr<engine::Image> SentinelScreen(int width = game::screenWidth,
                                              int height = game::screenHeight) {
    auto screen = engine::Image::Blank(width, height);
    screen->Fill({sentinel[0], sentinel[1], sentinel[2], sentinel[3]});
    return screen;
}

// Draws once onto a fresh marker screen and reads back every pixel.
Frame DrawFrame(game::Game& game) {
    auto screen = SentinelScreen();
    game.Draw(*screen, {});
    return {screen->ReadPixels()};
}

// A game with nothing in it but the HUD's numbers.
std::unique_ptr<game::Game> EmptyGame() {
    auto game = std::make_unique<game::Game>();
    game->playerHealth = 100;
    game->flashVisible = true;
    return game;
}

TEST(Draw, BackgroundAtTheOriginUnscaled) {
    auto game = EmptyGame();
    game->backgroundImage = engine::Image::FromPicture(16, 8, BackgroundPicture(16, 8));
    const Frame frame = DrawFrame(*game);
    // The scan includes one row and one column past the 16 by 8 picture, where the marker must
    // remain. This shows the background is neither scaled nor repeated.
    for (int y = 0; y <= 8; ++y) {
        for (int x = 0; x <= 16; ++x) {
            const auto pixel = frame.At(x, y);
            if (x < 16 && y < 8) {
                ASSERT_EQ(pixel, BackgroundPixel(x, y)) << x << "," << y;
            } else {
                ASSERT_EQ(pixel, sentinel) << x << "," << y;
            }
        }
    }
}

TEST(Draw, LargerBackgroundIsCutOffAtTheScreenEdges) {
    auto game = EmptyGame();
    const int width = game::screenWidth + 40, height = game::screenHeight + 30;
    game->backgroundImage =
        engine::Image::FromPicture(width, height, BackgroundPicture(width, height));
    const Frame frame = DrawFrame(*game);
    // The far corners match the picture at the same coordinates, so the oversized background is
    // drawn from the origin and only clipped.
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{1535, 1023}, {1535, 0}, {0, 1023}}) {
        EXPECT_EQ(frame.At(x, y), BackgroundPixel(x, y)) << x << "," << y;
    }
}

struct SoldierCase {
    double positionX;
    bool facingLeft;
};

void PrintTo(const SoldierCase& c, std::ostream* os) {
    *os << "positionX " << c.positionX << (c.facingLeft ? " facing left" : " facing right");
}

class SoldierBoxTest : public testing::TestWithParam<SoldierCase> {};

// Ten-fold, centred at 768 + positionX and 512 + 204.8, mirrored inside the same box when facing
// left; the transparent texel leaves the screen as it was.
TEST_P(SoldierBoxTest, FillsItsBox) {
    const SoldierCase c = GetParam();
    auto game = SoldierGame();
    game->positionX = c.positionX;
    game->facingLeft = c.facingLeft;
    const Frame frame = DrawFrame(*game);

    const double boxWidth = soldierWidth * 10, boxHeight = soldierHeight * 10;
    const double boxX = (game::screenWidth - boxWidth) * 0.5 + c.positionX;
    const double boxY = (game::screenHeight - boxHeight) * 0.5 + game::groundOffsetY;
    // The scan reaches three pixels past the box on each side, clamped to the screen horizontally,
    // so a sprite spilling out of its box also fails.
    const int firstX = std::max(0, static_cast<int>(boxX) - 3);
    const int lastX = std::min(game::screenWidth - 1, static_cast<int>(boxX + boxWidth) + 3);
    int covered = 0;
    for (int y = static_cast<int>(boxY) - 3; y <= static_cast<int>(boxY + boxHeight) + 3; ++y) {
        for (int x = firstX; x <= lastX; ++x) {
            // A pixel belongs to the box when its centre does. With positionX -3.25 the box starts
            // between pixels, and this rule decides whether each edge column is drawn.
            const double cx = x + 0.5, cy = y + 0.5;
            Pixel want = sentinel;
            if (cx >= boxX && cx < boxX + boxWidth && cy >= boxY && cy < boxY + boxHeight) {
                ++covered;
                // Each texel covers 10 by 10 pixels. Facing left reads texel column soldierWidth -
                // 1 - column, so the box's first column shows the sprite's last.
                const int column = static_cast<int>(std::floor((cx - boxX) / 10));
                const int u = c.facingLeft ? soldierWidth - 1 - column : column;
                const int v = static_cast<int>(std::floor((cy - boxY) / 10));
                if (!IsTransparentTexel(u, v)) {
                    // The expected colour comes from the texel's u and v through the fixture's
                    // colour functions, so it depends on which texel the pixel falls in.
                    want = {RedOf(u), GreenOf(v), BlueOf(0), 255};
                }
            }
            ASSERT_EQ(frame.At(x, y), want) << "pixel " << x << "," << y;
        }
    }
    // Fails a box that lands wholly outside the scanned area, where every pixel would trivially
    // match the marker.
    EXPECT_GT(covered, 0);
}

INSTANTIATE_TEST_SUITE_P(Draw, SoldierBoxTest,
                         testing::Values(SoldierCase{0, false}, SoldierCase{0, true},
                                         SoldierCase{-768, false}, SoldierCase{-768, true},
                                         SoldierCase{768, true}, SoldierCase{-3.25, false}));

struct VisibilityCase {
    game::PlayerState state;
    double deathTimer;
    bool flashVisible;
    bool drawn;
};

TEST(Draw, DyingSoldierIsLeftOutOnlyWhileHiddenAfterTheDeathAnimation) {
    // Only a dying soldier with deathTimer at or below 0 and flashVisible false is left out. A
    // positive deathTimer or flashVisible keeps it, and Alive and Hurt draw it even with both off.
    for (const VisibilityCase c : {
             VisibilityCase{game::PlayerStateAlive, 0, false, true},
             VisibilityCase{game::PlayerStateHurt, 0, false, true},
             VisibilityCase{game::PlayerStateDying, 0.5, false, true},
             VisibilityCase{game::PlayerStateDying, 0, true, true},
             VisibilityCase{game::PlayerStateDying, 0, false, false},
             VisibilityCase{game::PlayerStateDying, -0.01, false, false},
         }) {
        auto game = SoldierGame();
        game->playerState = c.state;
        game->deathTimer = c.deathTimer;
        game->flashVisible = c.flashVisible;
        // The box's centre texel is opaque.
        EXPECT_EQ(DrawFrame(*game).At(768, 716) != sentinel, c.drawn)
            << "state " << c.state << " deathTimer " << c.deathTimer << " flashVisible "
            << c.flashVisible;
    }
}

struct BarCase {
    double health;
    int fillWidth;  // green pixels from the bar's left edge
};

void PrintTo(const BarCase& c, std::ostream* os) {
    *os << "health " << c.health;
}

class HealthBarTest : public testing::TestWithParam<BarCase> {};

TEST_P(HealthBarTest, FillsWholePixelsOfTheBar) {
    const BarCase c = GetParam();
    auto game = EmptyGame();
    game->playerHealth = c.health;
    const Frame frame = DrawFrame(*game);
    // Rows 962 to 985 and the columns from 610 surround the bar with two rows above, two below and
    // eight columns to its left, and those pixels must keep the marker.
    for (int y = 962; y <= 985; ++y) {
        for (int x = 610; x < game::screenWidth; ++x) {
            Pixel want = sentinel;
            if (y >= 964 && y < 984) {
                // Green runs from x 618 for fillWidth pixels, and red covers the rest of the
                // 300-pixel bar. A wider fill spills green past the bar's end, as at health 150.
                if (x >= 618 && x < 618 + c.fillWidth) {
                    want = barGreen;
                } else if (x >= 618 && x < 918) {
                    want = barRed;
                }
            }
            ASSERT_EQ(frame.At(x, y), want) << "health " << c.health << " pixel " << x << "," << y;
        }
    }
}

// 0.7 x 300 is 210 in double arithmetic; a fill under one pixel is not drawn; there is no upper
// limit, so a huge health fills to the screen's edge.
INSTANTIATE_TEST_SUITE_P(Draw, HealthBarTest,
                         testing::Values(BarCase{100, 300}, BarCase{90, 270}, BarCase{70, 210},
                                         BarCase{10, 30}, BarCase{0, 0}, BarCase{-10, 0},
                                         BarCase{0.2, 0}, BarCase{150, 450},
                                         BarCase{1e300, game::screenWidth - 618}));

// Both texts exactly as the font draws them at their origins, and nothing outside their glyph
// cells (rows 19-31 and 943-955) touched but the bar.
TEST(Draw, HudTextsAtTheirOrigins) {
    for (const auto& [kills, health, killText, healthText] :
         std::vector<std::tuple<int64_t, double, std::string, std::string>>{
             {0, 100, "Orcs Killed: 0", "Health: 100%"},
             {12345, 70, "Orcs Killed: 12345", "Health: 70%"},
             {3, 0, "Orcs Killed: 3", "Health: 0%"},
         }) {
        auto game = EmptyGame();
        game->orcsKilled = kills;
        game->playerHealth = health;
        const Frame frame = DrawFrame(*game);

        // engine::DrawText draws the expected texts on a second marker screen, at the HUD's
        // origins: x 20 on baseline 30 and x 618 on baseline 954.
        auto expectedScreen = SentinelScreen();
        engine::DrawText(*expectedScreen, killText, 20, 30, {255, 255, 255, 255});
        engine::DrawText(*expectedScreen, healthText, 618, 954, {255, 255, 255, 255});
        const Frame expected{expectedScreen->ReadPixels()};

        // Each character advances 7 pixels, with its glyph in the first 6 columns, over rows
        // baseline - 11 to baseline + 1. For the kill text that gives columns 20 to 25, then 27 to
        // 32, and so on.
        auto inCells = [](int x, int y, int originX, int baseline, size_t length) {
            return y >= baseline - 11 && y <= baseline + 1 && x >= originX &&
                   x < originX + 7 * static_cast<int>(length) && (x - originX) % 7 < 6;
        };
        int whitePixels = 0;
        for (int y = 0; y < game::screenHeight; ++y) {
            for (int x = 0; x < game::screenWidth; ++x) {
                if (y >= 964 && y < 984 && x >= 618 && x < 918) {
                    continue;  // the bar
                }
                const Pixel pixel = frame.At(x, y);
                ASSERT_EQ(pixel, expected.At(x, y))
                    << killText << " / " << healthText << " at " << x << "," << y;
                // Every written pixel must lie in a glyph cell and be pure white, so the text may
                // not tint anything around it.
                if (pixel != sentinel) {
                    ASSERT_TRUE(inCells(x, y, 20, 30, killText.size()) ||
                                inCells(x, y, 618, 954, healthText.size()))
                        << "outside the glyph cells: " << x << "," << y;
                    EXPECT_EQ(pixel, white);
                    ++whitePixels;
                }
            }
        }
        EXPECT_GT(whitePixels, 0);
    }
}

// Paused, the whole scene stays on show under a dark veil, HUD included, with "Paused" and the
// controls that play on in white across the middle; playing, nothing of it is drawn.
TEST(Draw, PausedSceneIsVeiledWithTheWordsToPlayOn) {
    // A plain grey background lets the veil's darkening be read at any point.
    for (const bool paused : {false, true}) {
        auto game = EmptyGame();
        auto background = engine::Image::Blank(game::screenWidth, game::screenHeight);
        background->Fill({128, 128, 128, 255});
        game->backgroundImage = std::move(background);
        game->paused = paused;
        const Frame frame = DrawFrame(*game);
        // A veil of black at 160/255: 128 x 95/255 rounds to 48, 255 to 95.
        const Pixel grey = paused ? Pixel{48, 48, 48, 255} : Pixel{128, 128, 128, 255};
        for (const auto& [x, y] :
             std::vector<std::pair<int, int>>{{0, 0}, {1535, 1023}, {700, 300}, {768, 700}}) {
            EXPECT_EQ(frame.At(x, y), grey) << x << "," << y << (paused ? " paused" : "");
        }
        const Pixel veiledGreen{0, 95, 0, 255};
        EXPECT_EQ(frame.At(618, 970), paused ? veiledGreen : barGreen)
            << "the health bar is under the veil too";
        // The bands y 430 to 494 and 530 to 544 hold the title and the hint, and they may hold
        // white only when paused.
        int whiteInTitle = 0, whiteInHint = 0;
        for (int x = 0; x < game::screenWidth; ++x) {
            for (int y = 430; y < 495; ++y) {
                whiteInTitle += frame.At(x, y) == white ? 1 : 0;
            }
            for (int y = 530; y < 545; ++y) {
                whiteInHint += frame.At(x, y) == white ? 1 : 0;
            }
        }
        EXPECT_EQ(whiteInTitle > 0, paused);
        EXPECT_EQ(whiteInHint > 0, paused);
    }
}

// Orcs cover the soldier, a later orc covers an earlier one, and an empty entry is skipped.
TEST_F(AssetDirTest, OrcsInListOrderOverTheSoldier) {
    // The orc's sprite file is written into the fixture's asset directory before NewOrc loads it.
    WriteFile("assets/Orc.aseprite", SoldierSprite(3, {}));
    auto game = SoldierGame();
    // Both orcs stand at the same spot, so the later one must cover the earlier one wherever it is
    // opaque.
    auto first = game::NewOrc(0, game::groundOffsetY);
    auto last = game::NewOrc(0, game::groundOffsetY);
    ASSERT_TRUE(first && last);
    // The last orc is given frame 2 as its sprite, so its pixels can differ from the first orc's.
    auto lastPicture = (*last)->asepriteFile.GetFrameImage(2);
    ASSERT_TRUE(lastPicture);
    (*last)->sprite =
        engine::Image::FromPicture(lastPicture->Width, lastPicture->Height, lastPicture->Pixels);

    // The last orc drawn alone on a marker screen gives its exact pixels as the reference.
    auto lastAlone = SentinelScreen();
    (*last)->Draw(*lastAlone);
    const Frame lastOnly{lastAlone->ReadPixels()};

    game->orcs.push_back(std::move(*first));
    // A null entry between the orcs must be skipped without drawing anything or stopping the rest.
    game->orcs.push_back(nullptr);
    game->orcs.push_back(std::move(*last));
    const Frame frame = DrawFrame(*game);
    int compared = 0;
    for (int y = 0; y < 900; ++y) {  // above the HUD's bar and text
        for (int x = 0; x < game::screenWidth; ++x) {
            // Only the pixels the last orc writes are compared; elsewhere the first orc or the
            // soldier may show through.
            if (lastOnly.At(x, y) != sentinel) {
                ASSERT_EQ(frame.At(x, y), lastOnly.At(x, y)) << x << "," << y;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
