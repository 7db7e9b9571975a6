/*
 * Keeps the player's best score and runs the end screen that follows a game. RecordBest raises and
 * saves the stored best. ShowEndScreen copies the kills and that best into game.endScreen and
 * starts the hold-off. UpdateEndScreen turns each tick's controls into a choice, and DrawEndScreen
 * paints the copied values. Because the best is copied when the screen is shown, RecordBest has to
 * run first for a beaten best to appear on it.
 */
#include "game/end_screen.h"

#include <algorithm>
#include <string>

#include "common/format.h"
#include "game/controls.h"
#include "game/game.h"
#include "game/hints.h"
#include "game/veil.h"

namespace game {
namespace {

constexpr engine::Color newBestColor{255, 215, 0, 255};
constexpr int titleBaselineY = screenHeight / 2 - 40;
constexpr int killsBaselineY = screenHeight / 2 + 10;
constexpr int bestBaselineY = screenHeight / 2 + 35;
constexpr int newBestBaselineY = screenHeight / 2 + 60;
constexpr int hintBaselineY = screenHeight / 2 + 100;
// Keeps the spare row clear of the hint row: with the hint at +100 and the spare row at +125, the
// gap of 25 is more than the 20 required.
static_assert(endScreenSpareBaselineY > hintBaselineY + 20);

}  // namespace

bool RecordBest(Game& game) {
    Settings& settings = game.settings.settings;
    // A score equal to the best is not a new best, so nothing is saved: 12 kills against a best of
    // 12 gives false.
    if (game.orcsKilled <= settings.best) {
        return false;
    }
    // The stored best never exceeds largestBest, but the function still reports a new best when
    // the kills are clamped.
    settings.best = std::min(game.orcsKilled, largestBest);
    SaveSettings(game.settings);
    return true;
}

void ShowEndScreen(Game& game, bool newBest) {
    game.endScreen.shown = true;
    game.endScreen.orcsKilled = game.orcsKilled;
    game.endScreen.best = game.settings.settings.best;
    game.endScreen.newBest = newBest;
    game.endScreen.holdOffTicks = endHoldOffTicks;
}

EndChoice UpdateEndScreen(Game& game, const Controls& controls) {
    EndScreen& end = game.endScreen;
    // Controls are not even looked at during the hold-off; each tick only counts down.
    if (end.holdOffTicks > 0) {
        --end.holdOffTicks;
        return EndChoice::Waits;
    }
    // Quit is tested first, so a tick that has both quit and play again quits.
    if (controls.quit) {
        return EndChoice::Quits;
    }
    if (controls.playAgain || controls.click) {
        end.shown = false;
        return EndChoice::PlaysAgain;
    }
    // Without a kept recording the watch control falls through to Waits and does nothing.
    if (controls.watchBest && end.bestKept) {
        end.shown = false;
        return EndChoice::WatchesBest;
    }
    return EndChoice::Waits;
}

void DrawEndScreen(const EndScreen& end, engine::Image& screen) {
    DrawVeil(screen);
    DrawLargeTitle(screen, "Game Over", titleBaselineY);
    DrawCentredLine(screen,
                    quell::Format("Orcs killed: %lld", static_cast<long long>(end.orcsKilled)),
                    killsBaselineY);
    DrawCentredLine(screen, quell::Format("Best: %lld", static_cast<long long>(end.best)),
                    bestBaselineY);
    if (end.newBest) {
        DrawCentredLine(screen, "New best!", newBestBaselineY, newBestColor);
    }
    DrawCentredLine(screen, PlayAgainHint(), hintBaselineY);
    // The spare row holds one line, and the watch hint takes priority over the note.
    if (end.bestKept) {
        DrawCentredLine(screen, WatchBestHint(), endScreenSpareBaselineY);
    } else if (!end.bestNote.empty()) {
        DrawCentredLine(screen, end.bestNote, endScreenSpareBaselineY);
    }
}

}  // namespace game
