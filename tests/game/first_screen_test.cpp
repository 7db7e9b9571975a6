// The player's way into a game (--play-again): the first screen holds the scene still until the
// player starts, its hold-off and its Esc; and the key that starts a game, on the first screen or
// the end screen, does nothing in the new game until it is pressed again.
#include "game/first_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/game_loop.h"
#include "game/controls.h"
#include "game/end_screen.h"
#include "game/game.h"
#include "game/soldier.h"
#include "orc_fixture.h"
#include "game_fixture.h"

namespace {

using engine::Tick;
using game::Controls;

constexpr int64_t tenSeconds = 10 * engine::TicksPerSecond;

class FirstScreenTest : public orctest::OrcFiles {
  protected:
    // A player's game as start-up leaves it, with an orc close enough to strike well within ten
    // seconds of play; on the first screen when `firstScreen`.
    std::unique_ptr<game::Game> playersGame(bool firstScreen) {
        auto g = gamefixture::SoldierGame();
        g->playAgain = true;
        g->orcs.push_back(MakeOrc(250));
        if (firstScreen) {
            game::ShowFirstScreen(*g);
        }
        return g;
    }

    static Tick tick(game::Game& g, const Controls& controls) {
        const auto ticked = g.UpdateWith(controls);
        EXPECT_TRUE(ticked);
        return *ticked;
    }

    // Ticks idle until the first screen takes controls.
    static void waitOutHoldOff(game::Game& g) {
        for (int64_t t = 0; t < game::endHoldOffTicks; ++t) {
            ASSERT_EQ(tick(g, {}), Tick::StoodStill);
        }
    }
};

// Ten seconds idle: without the first screen the orc strikes; on it nothing moves, and the
// first screen stays until Space starts the game, which then goes on.
TEST_F(FirstScreenTest, AnIdlePlayerTakesNoBlowUntilSpaceStartsTheGame) {
    for (const bool firstScreen : {false, true}) {
        SCOPED_TRACE(firstScreen ? "first screen" : "started at once");
        auto g = playersGame(firstScreen);
        const double orcX = g->orcs[0]->positionX;
        for (int64_t t = 0; t < tenSeconds; ++t) {
            const Tick ticked = tick(*g, {});
            ASSERT_TRUE(!firstScreen || ticked == Tick::StoodStill) << "tick " << t;
        }
        EXPECT_EQ(g->playerHealth < game::soldierFullHealth, !firstScreen);
        if (!firstScreen) {
            continue;
        }
        EXPECT_EQ(g->playerHealth, game::soldierFullHealth);
        EXPECT_EQ(g->orcs[0]->positionX, orcX);
        EXPECT_EQ(g->spawnTimer, 0);
        EXPECT_TRUE(g->firstScreen.shown);

        ASSERT_EQ(tick(*g, {.swing = true, .playAgain = true}), Tick::StoodStill);
        EXPECT_FALSE(g->firstScreen.shown);
        EXPECT_EQ(tick(*g, {}), Tick::GoesOn);
        EXPECT_GT(g->spawnTimer, 0) << "the game did not go on";
    }
}

// Every control that plays starts the game once the hold-off is over, and none before; Esc quits.
TEST_F(FirstScreenTest, PlayControlsStartAndEscQuitsOnlyAfterTheHoldOff) {
    const struct {
        const char* name;
        Controls controls;
        Tick after;
    } cases[] = {
        {"Space, Enter or Start", {.playAgain = true}, Tick::StoodStill},
        {"a click", {.click = true}, Tick::StoodStill},
        {"Esc", {.pause = true, .quit = true, .endWatching = true}, Tick::Quit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = playersGame(true);
        for (int64_t t = 0; t < game::endHoldOffTicks; ++t) {
            ASSERT_EQ(tick(*g, c.controls), Tick::StoodStill) << "tick " << t;
        }
        ASSERT_TRUE(g->firstScreen.shown) << "pressed in the hold-off";
        EXPECT_EQ(tick(*g, c.controls), c.after);
        EXPECT_EQ(g->firstScreen.shown, c.after == Tick::Quit);
        EXPECT_FALSE(g->paused);
    }
}

// Whichever screen started the game, the soldier's controls held through the start do nothing
// until let go: Space held does not swing, an arrow held does not walk; pressed again, they do.
TEST_F(FirstScreenTest, TheKeyThatStartsAGameDoesNothingInItUntilPressedAgain) {
    const auto fromFirstScreen = [this] {
        auto g = playersGame(true);
        waitOutHoldOff(*g);
        return g;
    };
    const auto fromEndScreen = [this] {
        auto g = playersGame(false);
        game::ShowEndScreen(*g, false);
        waitOutHoldOff(*g);
        return g;
    };
    const Controls start = {.swing = true, .playAgain = true};
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first screen" : "end screen");
        auto g = first ? fromFirstScreen() : fromEndScreen();
        ASSERT_EQ(tick(*g, start), Tick::StoodStill);
        ASSERT_FALSE(g->firstScreen.shown || g->endScreen.shown);
        g->orcs.clear();  // nothing to strike him meanwhile
        for (int t = 0; t < 30; ++t) {
            ASSERT_EQ(tick(*g, {.walkRight = true, .swing = true}), Tick::GoesOn);
            ASSERT_FALSE(g->isAttacking) << "Space held through the start swung, tick " << t;
        }
        // Let go of Space alone: the arrow still held since before counts only once let go too.
        ASSERT_EQ(tick(*g, {.walkRight = true}), Tick::GoesOn);
        EXPECT_EQ(g->positionX, 0) << "an arrow held through the start walked";
        ASSERT_EQ(tick(*g, {.swing = true}), Tick::GoesOn);
        EXPECT_TRUE(g->isAttacking) << "Space pressed again did not swing";
    }
}

// Without --play-again there is no first screen and nothing held is ignored: the sword swings in
// the first tick, as it always has.
TEST_F(FirstScreenTest, WithoutPlayAgainTheFirstTickSwings) {
    auto g = gamefixture::SoldierGame();
    ASSERT_EQ(tick(*g, {.swing = true, .playAgain = true}), Tick::GoesOn);
    EXPECT_TRUE(g->isAttacking);
}

}  // namespace
