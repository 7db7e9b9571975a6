#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/input.h"
#include "game/controls.h"
#include "game/game.h"
#include "game_fixture.h"
#include "picture_mark.h"

namespace {

using namespace gamefixture;
using engine::Key;

// Keys start released in every test; the held set stays until the test changes it.
class PlayerTest : public testing::Test {
  protected:
    void SetUp() override { game = SoldierGame(); }

    // The controls of these keys held, as the binding table reads them.
    void Hold(const std::vector<Key>& keys) {
        engine::Input input;
        for (Key key : keys) {
            input.keysHeld.set(static_cast<size_t>(key));
        }
        held = game::ReadControls(input);
    }

    void Tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            ASSERT_TRUE(game->UpdateWith(held));
        }
    }

    int Shown() const { return FrameShown(*game->soldierSprite); }

    // What an orc's touch leaves behind (the knock-back aside).
    void EnterByTouch(game::PlayerState state) {
        game->playerState = state;
        game->currentFrame =
            state == game::PlayerStateHurt ? game->hurtFrameStart : game->deathFrameStart;
        game->frameTimer = 0;
        game->isAttacking = false;
        game->isWalking = false;
        if (state == game::PlayerStateDying) {
            game->playerHealth = 0;
            game->deathTimer = 3;
        }
    }

    std::unique_ptr<game::Game> game;
    game::Controls held;
};

// Idle 0-3: a new frame every seventh tick, composed afresh, wrapping after frame 3 is shown.
TEST_F(PlayerTest, SevenTicksPerFrame) {
    for (int tick = 1; tick <= 30; ++tick) {
        picture_mark::Mark(*game->soldierSprite);
        Tick();
        const bool advanced = tick % 7 == 0;
        ASSERT_EQ(picture_mark::ComposedSinceMarked(*game->soldierSprite), advanced)
            << "tick " << tick;
        const int64_t frame = (tick / 7) % 4;
        ASSERT_EQ(game->currentFrame, frame) << "tick " << tick;
        if (advanced) {
            ASSERT_EQ(Shown(), frame) << "tick " << tick;
        }
    }
}

// Attack 10-13: each attack lasts 28 ticks, and a held Space starts the next one in the first tick
// after; the soldier never walks while Space is down, even with a direction key held.
TEST_F(PlayerTest, SpaceHeldThroughSeveralAttacks) {
    Hold({Key::Space, Key::Right});
    std::vector<int> attackStarts;
    bool attacking = false;
    for (int tick = 1; tick <= 90; ++tick) {
        Tick();
        if (game->isAttacking && !attacking) {
            attackStarts.push_back(tick);
            EXPECT_EQ(game->currentFrame, 10) << "tick " << tick;
        }
        if (!game->isAttacking) {
            EXPECT_EQ(game->currentFrame, 0) << "the attack ends into idle, tick " << tick;
        }
        attacking = game->isAttacking;
        ASSERT_EQ(game->positionX, 0) << "tick " << tick;
        ASSERT_FALSE(game->isWalking) << "tick " << tick;
    }
    EXPECT_EQ(attackStarts, (std::vector<int>{1, 29, 57, 85}));
}

TEST_F(PlayerTest, AttackStartedWhileWalking) {
    Hold({Key::Right});
    Tick(2);
    EXPECT_EQ(game->positionX, 10);
    EXPECT_EQ(game->currentFrame, 4);

    Hold({Key::Right, Key::Space});
    Tick();
    EXPECT_TRUE(game->isAttacking);
    EXPECT_EQ(game->currentFrame, 10);
    for (int tick = 4; tick <= 30; ++tick) {
        Tick();
        ASSERT_EQ(game->positionX, 10) << "tick " << tick;
        ASSERT_TRUE(game->isWalking) << "tick " << tick;
        ASSERT_EQ(game->isAttacking, tick < 30) << "tick " << tick;
    }
    // The attack range passed in tick 30 leads back to the walk range, shown at once.
    EXPECT_EQ(game->currentFrame, 4);
    EXPECT_EQ(Shown(), 4);

    Hold({});
    Tick();
    EXPECT_FALSE(game->isWalking);
    EXPECT_EQ(game->currentFrame, 0);
    EXPECT_EQ(game->frameTimer, game::tickSeconds);
}

struct MoveCase {
    std::vector<Key> keys;
    double start;
    int ticks;
    double end;
    bool facingLeft;
};

// Both directions: left moves first, right wins the facing; the limits clamp exactly.
TEST_F(PlayerTest, WalkingAndItsLimits) {
    for (const MoveCase& c : {
             MoveCase{{Key::Left, Key::Right}, 0, 10, 0, false},
             MoveCase{{Key::A, Key::D}, -768, 10, -763, false},
             MoveCase{{Key::Left, Key::D}, 768, 10, 768, false},
             MoveCase{{Key::A}, -760, 5, -768, true},
             MoveCase{{Key::Left}, 0, 3, -15, true},
             MoveCase{{Key::D}, 766, 5, 768, false},
             MoveCase{{Key::Right}, -2.5, 2, 7.5, false},
         }) {
        game = SoldierGame();
        game->positionX = c.start;
        game->facingLeft = !c.facingLeft;
        Hold(c.keys);
        Tick(c.ticks);
        EXPECT_EQ(game->positionX, c.end) << "from " << c.start;
        EXPECT_EQ(game->facingLeft, c.facingLeft) << "from " << c.start;
        EXPECT_TRUE(game->isWalking);
    }
    // At the limit the walk animation keeps running while the key is held.
    game = SoldierGame();
    game->positionX = 768;
    Hold({Key::Right});
    Tick(7 * 7);  // seven advances through walk 4-9: the sixth wraps to 4, the seventh shows 5
    EXPECT_EQ(game->positionX, 768);
    EXPECT_EQ(game->currentFrame, 5);
}

struct EntryCase {
    const char* name;
    std::function<void()> enter;
    int64_t start;
};

// A range entered outside the animation step keeps the old picture until the next advance, which
// shows the range's second frame.
TEST_F(PlayerTest, RangeEnteredOutsideTheAnimationStepShowsItsSecondFrame) {
    const std::vector<EntryCase> cases = {
        {"walk", [this] { Hold({Key::Right}); }, 4},
        {"attack", [this] { Hold({Key::Space}); }, 10},
        {"hurt", [this] { EnterByTouch(game::PlayerStateHurt); }, 14},
        {"dying", [this] { EnterByTouch(game::PlayerStateDying); }, 17},
    };
    for (const EntryCase& c : cases) {
        game = SoldierGame();
        Hold({});
        Tick(17);  // idle frame 2 on show, 3 ticks into it
        ASSERT_EQ(Shown(), 2);
        c.enter();
        Tick();
        EXPECT_EQ(game->currentFrame, c.start) << c.name;
        Tick(5);
        EXPECT_EQ(Shown(), 2) << c.name;
        Tick();
        EXPECT_EQ(game->currentFrame, c.start + 1) << c.name;
        EXPECT_EQ(Shown(), c.start + 1) << c.name;
    }
}

TEST_F(PlayerTest, OneFrameIdleRangeComposesTheSameFrameAtEveryAdvance) {
    SoldierRanges ranges;
    ranges.idle = {5, 5};
    game = SoldierGame(ranges);
    for (int advance = 1; advance <= 3; ++advance) {
        Tick(6);
        picture_mark::Mark(*game->soldierSprite);
        Tick();
        EXPECT_EQ(game->currentFrame, 5);
        EXPECT_TRUE(picture_mark::ComposedSinceMarked(*game->soldierSprite))
            << "advance " << advance;
        EXPECT_EQ(Shown(), 5);
    }
}

// Hurt 14-16 ends into idle even with a direction key held; walking starts in the next tick.
TEST_F(PlayerTest, EndOfTheHurtRangeIsAlwaysIdle) {
    game->positionX = 100;
    EnterByTouch(game::PlayerStateHurt);
    Hold({Key::Right, Key::Space});
    Tick(20);
    EXPECT_EQ(game->playerState, game::PlayerStateHurt);
    EXPECT_EQ(game->currentFrame, 16);
    EXPECT_EQ(game->positionX, 100);
    EXPECT_FALSE(game->isAttacking);

    Hold({Key::Right});
    Tick();
    EXPECT_EQ(game->playerState, game::PlayerStateAlive);
    EXPECT_EQ(game->currentFrame, 0);
    EXPECT_EQ(Shown(), 0);
    EXPECT_FALSE(game->isWalking);
    Tick();
    EXPECT_TRUE(game->isWalking);
    EXPECT_EQ(game->currentFrame, 4);
    EXPECT_EQ(game->positionX, 105);
}

// Frames 22 and 23 are not in the file: the picture of frame 21 stays, silently, while the
// animation goes on counting.
TEST_F(PlayerTest, FrameThatCannotBeComposedKeepsThePicture) {
    SoldierRanges ranges;
    ranges.idle = {20, 23};
    game = SoldierGame(ranges);
    testing::internal::CaptureStderr();
    std::vector<std::pair<int64_t, int>> seen;
    for (int advance = 0; advance < 5; ++advance) {
        Tick(7);
        seen.emplace_back(game->currentFrame, Shown());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(seen, (std::vector<std::pair<int64_t, int>>{
                        {21, 21}, {22, 21}, {23, 21}, {20, 20}, {21, 21}}));
}

// Tick T is the one whose orc pass killed the soldier; tick T+k is the k-th Update after it.
// Death 17-19: the animation holds frame 19; deathTimer runs out in T+181, where the first toggle
// hides him; toggles follow every seven ticks; keys do nothing.
TEST_F(PlayerTest, DeathSequenceFlashesSevenTicksApart) {
    game->orcsKilled = 3;
    game->positionX = -740;
    EnterByTouch(game::PlayerStateDying);
    Hold({Key::Space, Key::Right});
    auto screen = engine::Image::Blank(60, 740);  // room for the soldier's box, x 8 to 48
    for (int tick = 1; tick <= 250; ++tick) {
        Tick();
        ASSERT_EQ(game->playerState, game::PlayerStateDying);
        ASSERT_EQ(game->positionX, -740);
        ASSERT_FALSE(game->isAttacking);
        ASSERT_EQ(game->currentFrame, std::min<int64_t>(17 + tick / 7, 19)) << "tick " << tick;
        ASSERT_EQ(game->deathTimer > 0, tick < 181) << "tick " << tick;

        const bool hidden = tick >= 181 && (tick - 181) / 7 % 2 == 0;
        ASSERT_EQ(game->flashVisible, !hidden) << "tick " << tick;
        ASSERT_EQ(game->flashCount, tick < 181 ? 0 : (tick - 181) / 14 + 1) << "tick " << tick;

        screen->Fill({0, 0, 0, 255});
        game->Draw(*screen, {});
        const std::vector<uint8_t> pixels = screen->ReadPixels();
        const size_t centre = (716 * 60 + 28) * 4;  // an opaque texel
        ASSERT_EQ(pixels[centre + 1] != 0, !hidden) << "tick " << tick;
    }
    EXPECT_EQ(game->flashCount, 5);
}

// The sixth hiding toggle, in tick T+251, logs the line and tells the loop the game is over; the
// line is the last thing the tick writes.
TEST_F(PlayerTest, DeathSequenceEndsTheGameInTick251) {
    game->orcsKilled = 3;
    EnterByTouch(game::PlayerStateDying);
    testing::internal::CaptureStderr();
    for (int tick = 1; tick <= 250; ++tick) {
        const auto ticked = game->UpdateWith(held);
        ASSERT_TRUE(ticked);
        ASSERT_EQ(*ticked, engine::Tick::GoesOn) << "tick " << tick;
    }
    const std::string beforeTheEnd = testing::internal::GetCapturedStderr();
    EXPECT_EQ(beforeTheEnd, "");
    testing::internal::CaptureStderr();
    const auto last = game->UpdateWith(held);
    const std::string logged = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(last);
    EXPECT_EQ(*last, engine::Tick::GameOver);
    EXPECT_TRUE(std::regex_match(logged, std::regex("^[0-9]{4}/[0-9]{2}/[0-9]{2} "
                                                    "[0-9]{2}:[0-9]{2}:[0-9]{2} Game Over! "
                                                    "Player died after killing 3 orcs\\.\n$")))
        << logged;
}

}  // namespace
