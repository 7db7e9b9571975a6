// The pause changes no tick: a run paused any number of times, by any control or by the window,
// with keys mashed while it stands, reaches exactly the state of the same input without the
// pauses, tick for tick. And what pauses, what plays on, and what does not.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "game/game.h"
#include "game/pause.h"
#include "orc_fixture.h"
#include "shell_fixture.h"

namespace {

using engine::Key;
using engine::WindowChange;

// What the player holds in one call of Update.
struct Held {
    std::vector<Key> keys;
    bool start = false;  // a controller's Start button
    bool pointer = false;
};

void hold(const Held& held) {
    engine::ReleaseAllKeys();
    for (Key key : held.keys) {
        engine::SetKeyPressed(key, true);
    }
    engine::ControllerState pad;
    pad.Press(engine::ControllerButton::Start, held.start);
    engine::SetConnectedControllers({pad});
    engine::SetPointerPressed(held.pointer);
}

// The player's hand in the run without pauses: he turns to the nearest living orc and swings when
// it comes near, so that he strikes orcs, kills some, is touched and pushed, and in the end dies.
std::vector<Key> playKeys(const game::Game& g) {
    const game::Orc* nearest = nullptr;
    for (const auto& orc : g.orcs) {
        if (orc->IsAlive() && (nearest == nullptr || std::abs(orc->positionX - g.positionX) <
                                                         std::abs(nearest->positionX - g.positionX))) {
            nearest = orc.get();
        }
    }
    if (nearest == nullptr) {
        return {};
    }
    const bool orcOnTheLeft = nearest->positionX < g.positionX;
    if (orcOnTheLeft != g.facingLeft) {
        return {orcOnTheLeft ? Key::A : Key::Right};
    }
    return std::abs(nearest->positionX - g.positionX) < 220 ? std::vector<Key>{Key::Space}
                                                            : std::vector<Key>{};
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
    for (int64_t v : {g.currentFrame, static_cast<int64_t>(g.playerState), g.flashCount,
                      g.orcsKilled, static_cast<int64_t>(shelltest::FrameShown(*g.soldierSprite))}) {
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
        for (int64_t v : {orc->currentFrame, static_cast<int64_t>(orc->state), orc->health,
                          orc->flashCount, static_cast<int64_t>(orctest::FrameShown(*orc->sprite))}) {
            s += " " + std::to_string(v);
        }
        s += std::string(" ") + (orc->facingLeft ? "l" : "-") + (orc->flashVisible ? "v" : "-");
    }
    return s;
}

enum class Pauser { P, Escape, Start, FocusLost, Minimised };
enum class Player { P, Escape, Start, Click };

// A pause before game tick `at`: how it comes, how many calls of Update it lasts, what plays on.
struct Pause {
    int at;
    Pauser by;
    int standingTicks;
    Player playOnBy;
};

Held pauseHeld(Pauser by) {
    switch (by) {
        case Pauser::P:
            return {.keys = {Key::P}};
        case Pauser::Escape:
            return {.keys = {Key::Escape}};
        case Pauser::Start:
            return {.start = true};
        default:
            return {};
    }
}

Held playOnHeld(Player by, std::vector<Key> keys) {
    Held held{.keys = std::move(keys)};
    if (by == Player::P || by == Player::Escape) {
        held.keys.push_back(by == Player::P ? Key::P : Key::Escape);
    }
    held.start = by == Player::Start;
    held.pointer = by == Player::Click;
    return held;
}

class PauseTest : public orctest::OrcFiles {
  protected:
    void TearDown() override {
        hold({});
        engine::SetConnectedControllers({});
        orctest::OrcFiles::TearDown();
    }

    static std::unique_ptr<game::Game> newGame() {
        auto g = shelltest::SoldierGame();
        g->spawnInterval = 1;  // an orc about every second
        return g;
    }

    static void tick(game::Game& g, const Held& held, engine::Tick want) {
        hold(held);
        const auto ticked = g.Update();
        ASSERT_TRUE(ticked);
        ASSERT_EQ(*ticked, want);
    }

    // A run without pauses: what the player held, what each tick said and the state after it.
    struct Run {
        std::vector<std::vector<Key>> keys;
        std::vector<engine::Tick> ticks;
        std::vector<std::string> states;
        int64_t orcsKilled = 0;
    };

    static Run unpausedRun(int ticks) {
        auto g = newGame();
        Run run;
        for (int k = 0; k < ticks; ++k) {
            run.keys.push_back(playKeys(*g));
            hold({.keys = run.keys.back()});
            const auto ticked = g->Update();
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
        {{0, Pauser::P, 30, Player::P}},
        {{1, Pauser::Escape, 1, Player::Click},
         {300, Pauser::Start, 200, Player::Escape},
         {301, Pauser::FocusLost, 5, Player::Start},
         {700, Pauser::Minimised, 90, Player::P},
         {1000, Pauser::P, 2, Player::Click},
         {1001, Pauser::Start, 600, Player::Start}},
        // Every other tick, through touches, strikes and deaths.
        [] {
            std::vector<Pause> often;
            for (int at = 3; at < runTicks; at += 2) {
                often.push_back({at, Pauser::P, 1, Player::P});
            }
            return often;
        }(),
    };
    for (size_t run = 0; run < runs.size(); ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        auto g = newGame();
        size_t next = 0;
        for (int k = 0; k < ticks; ++k) {
            Held play{.keys = unpaused.keys[k]};
            if (next < runs[run].size() && runs[run][next].at == k) {
                const Pause& pause = runs[run][next++];
                const std::string before = k > 0 ? unpaused.states[k - 1] : snapshot(*g);
                if (pause.by == Pauser::FocusLost || pause.by == Pauser::Minimised) {
                    g->WindowChanged(pause.by == Pauser::FocusLost ? WindowChange::FocusLost
                                                                   : WindowChange::Minimised);
                } else {
                    ASSERT_NO_FATAL_FAILURE(tick(*g, pauseHeld(pause.by), engine::Tick::StoodStill));
                }
                for (int standing = 0; standing < pause.standingTicks; ++standing) {
                    // Keys mashed while it stands; the window coming back plays nothing on.
                    if (standing == pause.standingTicks / 2) {
                        g->WindowChanged(WindowChange::Restored);
                        g->WindowChanged(WindowChange::FocusGained);
                    }
                    ASSERT_NO_FATAL_FAILURE(tick(
                        *g, {.keys = {Key::Right, Key::Space, Key::A}}, engine::Tick::StoodStill));
                }
                ASSERT_EQ(snapshot(*g), before) << "paused before game tick " << k;
                play = playOnHeld(pause.playOnBy, play.keys);
            } else if (k % 97 == 50) {
                play.pointer = true;  // a click while playing pauses nothing
            }
            ASSERT_NO_FATAL_FAILURE(tick(*g, play, unpaused.ticks[k]));
            ASSERT_EQ(snapshot(*g), unpaused.states[k]) << "game tick " << k;
        }
    }
}

// A control held down presses once: P held on from the press that paused stands still, and P
// held on from the press that played on keeps playing.
TEST_F(PauseTest, AHeldControlPressesOnce) {
    auto g = newGame();
    for (int i = 0; i < 5; ++i) {
        ASSERT_NO_FATAL_FAILURE(tick(*g, {.keys = {Key::P}}, engine::Tick::StoodStill));
    }
    ASSERT_NO_FATAL_FAILURE(tick(*g, {}, engine::Tick::StoodStill));
    for (int i = 0; i < 5; ++i) {
        ASSERT_NO_FATAL_FAILURE(tick(*g, {.keys = {Key::P}}, engine::Tick::GoesOn));
    }
    // Held from before the pause came from the window: still no press.
    g->WindowChanged(WindowChange::FocusLost);
    ASSERT_NO_FATAL_FAILURE(tick(*g, {.keys = {Key::P}}, engine::Tick::StoodStill));
    ASSERT_NO_FATAL_FAILURE(tick(*g, {.pointer = true}, engine::Tick::GoesOn));
    ASSERT_NO_FATAL_FAILURE(tick(*g, {.pointer = true}, engine::Tick::GoesOn));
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
