// The scene, back to front: the background, the soldier, the orcs and the HUD, then the pause's
// veil, the mark of a recording watched, the first or the end screen, the sound switch's mark and
// the look inside when they are on. Drawing
// reads the Game and changes nothing; the health bar's images are made anew for every frame.
#include <algorithm>
#include <string>

#include "common/format.h"
#include "engine/frame_rates.h"
#include "engine/text.h"
#include "game/character_animation.h"
#include "game/game.h"
#include "game/scoreboard.h"
#include "game/overlay.h"
#include "game/pause.h"
#include "game/placement.h"
#include "game/replay_mark.h"
#include "game/soldier.h"
#include "game/sound_switch.h"

namespace game {
namespace {

constexpr engine::Color white{255, 255, 255, 255};
constexpr engine::Color barBackgroundColor{100, 0, 0, 255};
constexpr engine::Color barFillColor{0, 255, 0, 255};

constexpr int killTextX = 20;
constexpr int killTextY = 30;
constexpr int barWidth = 300;
constexpr int barHeight = 20;
constexpr int barX = (screenWidth - barWidth) / 2;  // 618: centred
constexpr int barAboveBottom = 60;  // from the bar's top edge to the screen's bottom
constexpr int barY = screenHeight - barAboveBottom;
constexpr int healthTextX = barX;
constexpr int healthTextY = barY - 10;  // the baseline, 10 pixels above the bar

engine::GeoM translation(double x, double y) {
    return {1, 0, 0, 1, x, y};
}

void drawBackground(const Game& game, engine::Image& screen) {
    if (game.backgroundImage) {
        screen.DrawImage(*game.backgroundImage, engine::GeoM{});  // at the origin, unscaled
    }
}

// On the ground line at his x, mirrored inside the same box when he faces left. Once his death
// animation has run out he flashes, and he is left out while hidden.
void drawSoldier(const Game& game, engine::Image& screen) {
    if (game.soldierSprite == nullptr) {
        return;
    }
    if (game.playerState == PlayerStateDying && !ShownWhileDying(game)) {
        return;
    }
    DrawSprite(screen, *game.soldierSprite, game.positionX, groundOffsetY, game.facingLeft);
}

// In list order, so a later orc covers an earlier one; each orc draws itself (orc.cpp) the same way
// the soldier is drawn, and leaves itself out while it flashes hidden.
void drawOrcs(const Game& game, engine::Image& screen) {
    for (const auto& orc : game.orcs) {
        if (orc) {
            orc->Draw(screen);
        }
    }
}

void drawBar(engine::Image& screen, int width, engine::Color color) {
    auto bar = engine::Image::Blank(width, barHeight);
    bar->Fill(color);
    screen.DrawImage(*bar, translation(barX, barY));
}

void drawHealthBar(const Game& game, engine::Image& screen) {
    drawBar(screen, barWidth, barBackgroundColor);
    const double healthPercent = std::max(game.playerHealth / soldierFullHealth, 0.0);
    const double healthWidth = healthPercent * barWidth;
    if (healthWidth > 0) {
        // Beyond the screen's right edge a wider fill would show nothing more.
        const double visibleWidth = std::min(healthWidth, double{screenWidth - barX});
        const int fillWidth = static_cast<int>(visibleWidth);
        if (fillWidth >= 1) {
            drawBar(screen, fillWidth, barFillColor);
        }
    }
}

void drawHud(const Game& game, engine::Image& screen) {
    const std::string killText =
        quell::Format("Orcs Killed: %lld", static_cast<long long>(game.orcsKilled));
    engine::DrawText(screen, killText, killTextX, killTextY, white);
    drawHealthBar(game, screen);
    const std::string healthText = quell::Format("Health: %.0f%%", game.playerHealth);
    engine::DrawText(screen, healthText, healthTextX, healthTextY, white);
}

}  // namespace

void Game::Draw(engine::Image& screen, const engine::FrameRates& rates) {
    drawBackground(*this, screen);
    drawSoldier(*this, screen);
    drawOrcs(*this, screen);  // over the soldier
    drawHud(*this, screen);
    if (paused) {
        DrawPauseVeil(screen, watchedReplay != nullptr);  // the scene stays on show behind it
    }
    if (watchedReplay) {
        DrawReplayMark(*watchedReplay, screen);  // over the pause's veil, to read paused
    }
    if (firstScreen.shown) {
        DrawFirstScreen(settings.settings.best, screen);  // over the scene as the game starts
    }
    if (endScreen.shown) {
        DrawEndScreen(endScreen, screen);  // over the last scene of the game
        if (scoreboard) {
            DrawScoreboard(*scoreboard, screen);  // the table below it
        }
    }
    DrawSoundNote(*this, screen);  // while the sound is off, over any veil
    if (overlayShown) {
        DrawOverlay(*this, rates, screen);  // over the veil, to read paused
    }
}

}  // namespace game
