// The pause changes no tick: a run paused any number of times, by its control or by the window,
// with controls mashed while it stands, reaches exactly the state of the same controls without
// the pauses, tick for tick. And what pauses, what plays on, and what does not.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/game_loop.h"
#include "game/controls.h"
#include "game/game.h"
#include "game/pause.h"
#include "game_fixture.h"
#include "orc_fixture.h"

namespace {

using engine::WindowChange;

using game::Controls;

// The player's hand in the run without pauses: he turns to the nearest living orc and swings when
// it comes near, so that he strikes orcs, kills some, is touched and pushed, and in the end dies.
Controls playControls(const game::Game& g) {
    const game::Orc* nearest = nullptr;
    for (const auto& orc : g.orcs) {
        if (orc->IsAlive() &&
            (nearest == nullptr ||
             std::abs(orc->positionX - g.positionX) < std::abs(nearest->positionX - g.positionX))) {
            nearest = orc.get();
        }
    }
    if (nearest == nullptr) {
        return {};
    }
    const bool orcOnTheLeft = nearest->positionX < g.positionX;
    if (orcOnTheLeft != g.facingLeft) {
        return {.walkLeft = orcOnTheLeft, .walkRight = !orcOnTheLeft};
    }
    return {.swing = std::abs(nearest->positionX - g.positionX) < 220};
}

std::string hex(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

// Every field a tick moves, the pictures' frames included, to the last bit.
std::string snapshot(const game::Game& g) {
    std::string s = "soldier";
    for (double v : {g.frameTimer, g.positionX, g.playerHealth, g.deathTimer, g.flashTimer,
                     g.spawnTimer, g.spawnInterval}) {
        s += " " + hex(v);
    }
    for (int64_t v :
         {g.currentFrame, static_cast<int64_t>(g.playerState), g.flashCount, g.orcsKilled,
          static_cast<int64_t>(gamefixture::FrameShown(*g.soldierSprite))}) {
        s += " " + std::to_string(v);
    }
    s += std::string(" ") + (g.isWalking ? "w" : "-") + (g.facingLeft ? "l" : "-") +
         (g.isAttacking ? "a" : "-") + (g.flashVisible ? "v" : "-");
    for (const auto& orc : g.orcs) {
        s += "\norc";
        for (double v : {orc->positionX, orc->frameTimer, orc->walkSpeed, orc->hurtTimer,
                         orc->knockbackX, orc->deathTimer, orc->flashTimer}) {
            s += " " + hex(v);
        }
        for (int64_t v :
             {orc->currentFrame, static_cast<int64_t>(orc->state), orc->health, orc->flashCount,
              static_cast<int64_t>(orctest::FrameShown(*orc->sprite))}) {
            s += " " + std::to_string(v);
        }
        s += std::string(" ") + (orc->facingLeft ? "l" : "-") + (orc->flashVisible ? "v" : "-");
    }
    return s;
}

// The pause's controls (P, Esc or Start: one control, as the binding table makes them) or the
// window.
enum class Pauser { Control, FocusLost, Minimised };
enum class Player { Control, Click };

// A pause before game tick `at`: how it comes, how many calls of Update it lasts, what plays on.
struct Pause {
    int at;
    Pauser by;
    int standingTicks;
    Player playOnBy;
};

Controls playOnControls(Player by, Controls play) {
    (by == Player::Control ? play.pause : play.click) = 1;
    return play;
}

class PauseTest : public orctest::OrcFiles {
  protected:
    static std::unique_ptr<game::Game> newGame() {
        auto g = gamefixture::SoldierGame();
        g->spawnInterval = 1;  // an orc about every second
        return g;
    }

    static void tick(game::Game& g, const Controls& controls, engine::Tick want) {
        const auto ticked = g.UpdateWith(controls);
        ASSERT_TRUE(ticked);
        ASSERT_EQ(*ticked, want);
    }

    // A run without pauses: what the player held, what each tick said and the state after it.
    struct Run {
        std::vector<Controls> controls;
        std::vector<engine::Tick> ticks;
        std::vector<std::string> states;
        int64_t orcsKilled = 0;
    };

    static Run unpausedRun(int ticks) {
        auto g = newGame();
        Run run;
        for (int k = 0; k < ticks; ++k) {
            run.controls.push_back(playControls(*g));
            const auto ticked = g->UpdateWith(run.controls.back());
            EXPECT_TRUE(ticked);
            run.ticks.push_back(*ticked);
            run.states.push_back(snapshot(*g));
            if (*ticked == engine::Tick::GameOver) {
                break;
            }
        }
        run.orcsKilled = g->orcsKilled;
        return run;
    }
};

constexpr int runTicks = 5000;  // at most: the run ends with the soldier's death

TEST_F(PauseTest, APausedRunReachesTheSameStateTickForTick) {
    const Run unpaused = unpausedRun(runTicks);
    const int ticks = static_cast<int>(unpaused.ticks.size());
    ASSERT_EQ(unpaused.ticks.back(), engine::Tick::GameOver) << "a run to the soldier's death";
    ASSERT_GT(unpaused.orcsKilled, 0);

    const std::vector<std::vector<Pause>> runs = {
        {{0, Pauser::Control, 30, Player::Control}},
        {{1, Pauser::Control, 1, Player::Click},
         {300, Pauser::Control, 200, Player::Control},
         {301, Pauser::FocusLost, 5, Player::Control},
         {700, Pauser::Minimised, 90, Player::Control},
         {1000, Pauser::Control, 2, Player::Click},
         {1001, Pauser::Control, 600, Player::Control}},
        // Every other tick, through touches, strikes and deaths.
        [] {
            std::vector<Pause> often;
            for (int at = 3; at < runTicks; at += 2) {
                often.push_back({at, Pauser::Control, 1, Player::Control});
            }
            return often;
        }(),
    };
    for (size_t run = 0; run < runs.size(); ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        auto g = newGame();
        size_t next = 0;
        for (int k = 0; k < ticks; ++k) {
            Controls play = unpaused.controls[k];
            if (next < runs[run].size() && runs[run][next].at == k) {
                const Pause& pause = runs[run][next++];
                const std::string before = k > 0 ? unpaused.states[k - 1] : snapshot(*g);
                if (pause.by == Pauser::FocusLost || pause.by == Pauser::Minimised) {
                    g->WindowChanged(pause.by == Pauser::FocusLost ? WindowChange::FocusLost
                                                                   : WindowChange::Minimised);
                } else {
                    ASSERT_NO_FATAL_FAILURE(tick(*g, {.pause = 1}, engine::Tick::StoodStill));
                }
                for (int standing = 0; standing < pause.standingTicks; ++standing) {
                    // Controls mashed while it stands; the window coming back plays nothing on.
                    if (standing == pause.standingTicks / 2) {
                        g->WindowChanged(WindowChange::Restored);
                        g->WindowChanged(WindowChange::FocusGained);
                    }
                    ASSERT_NO_FATAL_FAILURE(
                        tick(*g, {.walkLeft = true, .walkRight = true, .swing = true},
                             engine::Tick::StoodStill));
                }
                ASSERT_EQ(snapshot(*g), before) << "paused before game tick " << k;
                play = playOnControls(pause.playOnBy, play);
            } else if (k % 97 == 50) {
                play.click = 1;  // a click while playing pauses nothing
            }
            ASSERT_NO_FATAL_FAILURE(tick(*g, play, unpaused.ticks[k]));
            ASSERT_EQ(snapshot(*g), unpaused.states[k]) << "game tick " << k;
        }
    }
}

// Two presses of the pause in one tick pause and play on; a click plays on only a paused game,
// and a press of the pause in the same tick goes first.
TEST_F(PauseTest, EachPressInATickCounts) {
    const struct {
        const char* name;
        bool pausedBefore;
        Controls controls;
        engine::Tick want;
    } cases[] = {
        {"one press pauses", false, {.pause = 1}, engine::Tick::StoodStill},
        {"two presses pause and play on", false, {.pause = 2}, engine::Tick::GoesOn},
        {"three presses pause", false, {.pause = 3}, engine::Tick::StoodStill},
        {"two presses while paused play on and pause",
         true,
         {.pause = 2},
         engine::Tick::StoodStill},
        {"a click plays on", true, {.click = 1}, engine::Tick::GoesOn},
        {"a click while playing pauses nothing", false, {.click = 2}, engine::Tick::GoesOn},
        {"a press and a click while playing: the press pauses",
         false,
         {.pause = 1, .click = 1},
         engine::Tick::StoodStill},
    };
    for (const auto& c : cases) {
        auto g = newGame();
        if (c.pausedBefore) {
            ASSERT_NO_FATAL_FAILURE(tick(*g, {.pause = 1}, engine::Tick::StoodStill));
        }
        ASSERT_NO_FATAL_FAILURE(tick(*g, c.controls, c.want)) << c.name;
    }
}

// A game paused, with one more thing drawn over its picture from tick `newThingTick` on: a thing
// the game itself knows nothing of, as a newly written part of the scene would be at first.
class PausedWithANewThing : public engine::Playable {
  public:
    static constexpr int newThingTick = 90;
    static constexpr int lastTick = 150;

    explicit PausedWithANewThing(game::Game& game) : game_(game) { game_.paused = true; }

    quell::Result<engine::Tick> Update() override {
        shownAt.push_back(engine::FramesShown());
        if (++ticks_ == lastTick) {
            return engine::Tick::Quit;
        }
        return game_.UpdateWith({});
    }
    void Draw(engine::Image& screen, const engine::FrameRates& rates) override {
        game_.Draw(screen, rates);
        if (ticks_ >= newThingTick) {
            auto thing = engine::Image::Blank(40, 40);
            thing->Fill({255, 0, 255, 255});
            screen.DrawImage(*thing, {1, 0, 0, 1, 100, 100});
        }
    }
    std::pair<int, int> Layout(int width, int height) override {
        return game_.Layout(width, height);
    }
    bool PictureStandsStill() const override { return game_.PictureStandsStill(); }

    std::vector<uint64_t> shownAt;  // frames shown before each tick

  private:
    game::Game& game_;
    int ticks_ = 0;
};

// The paused picture follows what is drawn: a new thing is shown as soon as it is drawn, though
// nothing told the loop of it, and the paused game shows nothing new before or after it.
TEST_F(PauseTest, ANewThingInThePausedPictureIsShownWithNoOtherChange) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::SetWindowSize(320, 200);
    auto g = newGame();
    PausedWithANewThing run(*g);
    ASSERT_TRUE(engine::RunGame(run));
    const auto& shownAt = run.shownAt;
    ASSERT_GE(shownAt.size(), static_cast<size_t>(PausedWithANewThing::lastTick));
    constexpr int thing = PausedWithANewThing::newThingTick;
    EXPECT_EQ(shownAt[thing - 1] - shownAt[40], 0u) << "the paused picture was shown again";
    EXPECT_EQ(shownAt[thing + 20] - shownAt[thing - 1], 1u) << "the new thing once";
    EXPECT_EQ(shownAt[PausedWithANewThing::lastTick - 1] - shownAt[thing + 20], 0u);
    EXPECT_TRUE(g->paused);
}

// The window's changes count by where they end before the next tick: a browser hides and shows
// its window, and gives it the focus twice, while it opens, which pauses nothing; a change that
// stays pauses.
TEST_F(PauseTest, WindowChangesCountByWhereTheyEnd) {
    using enum WindowChange;
    const std::vector<std::pair<std::vector<WindowChange>, engine::Tick>> cases = {
        {{FocusGained, Restored, Minimised, FocusGained, Restored}, engine::Tick::GoesOn},
        {{FocusLost, FocusGained}, engine::Tick::GoesOn},
        {{Restored, Minimised}, engine::Tick::StoodStill},
        {{FocusGained, FocusLost}, engine::Tick::StoodStill},
    };
    for (const auto& [changes, expected] : cases) {
        auto g = newGame();
        for (WindowChange change : changes) {
            g->WindowChanged(change);
        }
        ASSERT_NO_FATAL_FAILURE(tick(*g, {}, expected));
    }
}

}  // namespace
