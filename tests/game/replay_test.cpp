// Recording a game as it is played, watching and playing it again, and naming the first difference.
// The games start from the real assets (the tests run in the source folder), with no sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/best_replay.h"
#include "game/game.h"
#include "game/replay_mark.h"
#include "game/replay_ticks.h"
#include "game/replay_verify.h"
#include "game/startup.h"

namespace {

std::unique_ptr<game::Game> silentGame() {
    auto started = game::StartUp(game::StartSound::Silent);
    EXPECT_TRUE(started) << started.error().Text();
    return std::move(*started);
}

// Controls given for some ticks; their presses count in the first of them only.
struct Step {
    game::Controls controls;
    int ticks;
};

// Plays the steps and returns how many Updates ran before the game ended, if it did.
int play(game::Game& game, const std::vector<Step>& steps) {
    int updates = 0;
    for (const Step& step : steps) {
        game::Controls controls = step.controls;
        for (int i = 0; i < step.ticks; ++i) {
            ++updates;
            if (*game.UpdateWith(controls) == engine::Tick::GameOver) {
                return updates;
            }
            controls = {.walkLeft = controls.walkLeft,
                        .walkRight = controls.walkRight,
                        .swing = controls.swing};
        }
    }
    return updates;
}

// Walks right into the first orc swinging, pauses for 30 ticks (P pressed, held, pressed again),
// then swings facing left: kills and blows in a game of some minutes.
const std::vector<Step> swordGame = {
    {{.walkRight = true}, 20}, {{.swing = true}, 400},
    {{.pause = 1}, 2},         {{}, 30},
    {{.pause = 1}, 2},         {{}, 3},
    {{.walkLeft = true}, 3},   {{.walkLeft = true, .swing = true}, 900},
    {{.walkRight = true}, 2},  {{.swing = true}, 20000},
};

TEST(Replay, AGameRecordedAsItIsPlayedPlaysAgainTheSameAndPausedTicksAreNotKept) {
    auto game = silentGame();
    game->recording = std::make_unique<replay::Replay>();
    const int updates = play(*game, swordGame);
    game::FinishRecording(*game);
    const replay::Replay& recorded = *game->recording;

    EXPECT_EQ(recorded.outcome.ending, replay::Ending::GameOver);
    EXPECT_EQ(recorded.outcome.orcsKilled, static_cast<uint32_t>(game->orcsKilled));
    EXPECT_GT(recorded.outcome.orcsKilled, 0u);
    // 32 Updates stood still: from the tick P pauses in to the one before P plays on, which runs.
    EXPECT_EQ(recorded.tickCount, static_cast<uint32_t>(updates - 32));
    EXPECT_FALSE(recorded.events.empty());

    auto played = game::RerunRecording(recorded);
    ASSERT_TRUE(played) << played.error().Text();
    EXPECT_EQ(game::FirstDifference(recorded, *played), std::nullopt);
    EXPECT_EQ(played->events, recorded.events);
    EXPECT_EQ(played->outcome, recorded.outcome);
}

TEST(Replay, AWatchedRecordingMovesTheSoldierWhateverThePlayerHoldsAndEndsAfterItsLastTick) {
    replay::Replay recording;
    for (int i = 0; i < 30; ++i) {
        replay::AddTick(recording, replay::HeldWalkLeft);
    }
    replay::Finish(recording, 0, replay::Ending::Stopped);

    auto game = silentGame();
    game->watchedReplay = std::make_unique<game::WatchedReplay>(recording);
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(*game->UpdateWith({.walkRight = true}), engine::Tick::GoesOn) << "tick " << i + 1;
    }
    EXPECT_DOUBLE_EQ(game->positionX, -30 * game->walkSpeed);
    EXPECT_TRUE(game->facingLeft);
    EXPECT_EQ(*game->UpdateWith({}), engine::Tick::GameOver);
}

// Watched faster (--speed), each tick runs that many of the recording's ticks; a tick that reaches
// the recording's end part way ends the game there.
TEST(Replay, AWatchedRecordingRunsItsSpeedInTicksEachTickAndEndsPartWay) {
    constexpr int recordedTicks = 30, speed = 4;
    replay::Replay recording;
    for (int i = 0; i < recordedTicks; ++i) {
        replay::AddTick(recording, replay::HeldWalkLeft);
    }
    replay::Finish(recording, 0, replay::Ending::Stopped);

    auto game = silentGame();
    game->watchedReplay = std::make_unique<game::WatchedReplay>(recording);
    game->watchSpeed = speed;
    for (int tick = 1; tick <= recordedTicks / speed; ++tick) {
        ASSERT_EQ(*game->UpdateWith({}), engine::Tick::GoesOn) << "tick " << tick;
        EXPECT_DOUBLE_EQ(game->positionX, -tick * speed * game->walkSpeed) << "tick " << tick;
    }
    EXPECT_EQ(*game->UpdateWith({}), engine::Tick::GameOver);
    EXPECT_DOUBLE_EQ(game->positionX, -recordedTicks * game->walkSpeed);
}

// While a recording is watched, the player's pause, look inside and click still count: a paused
// tick takes nothing from the recording, and only the soldier's three held actions are its own.
TEST(Replay, AWatchedRecordingLeavesThePlayersPauseAndLookInsideAndTakesNoPausedTick) {
    constexpr int recordedTicks = 40;
    replay::Replay recording;
    for (int i = 0; i < recordedTicks; ++i) {
        replay::AddTick(recording, replay::HeldWalkLeft);
    }
    replay::Finish(recording, 0, replay::Ending::Stopped);

    auto game = silentGame();
    game->watchedReplay = std::make_unique<game::WatchedReplay>(recording);
    const game::Controls player{.walkRight = true, .swing = true};  // all overridden
    int ran = 0;
    for (; ran < 10; ++ran) {
        ASSERT_EQ(*game->UpdateWith(player), engine::Tick::GoesOn);
    }
    ASSERT_EQ(*game->UpdateWith({.pause = 1}), engine::Tick::StoodStill);
    ASSERT_TRUE(game->paused);
    const bool overlayBefore = game->overlayShown;
    ASSERT_EQ(*game->UpdateWith({.overlay = 1}), engine::Tick::StoodStill);
    EXPECT_NE(game->overlayShown, overlayBefore);
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(*game->UpdateWith(player), engine::Tick::StoodStill);
    }
    EXPECT_DOUBLE_EQ(game->positionX, -10 * game->walkSpeed);
    // A click plays on, and that tick runs on the recording.
    ASSERT_EQ(*game->UpdateWith({.click = 1}), engine::Tick::GoesOn);
    EXPECT_FALSE(game->paused);
    for (++ran; ran < recordedTicks; ++ran) {
        ASSERT_EQ(*game->UpdateWith(player), engine::Tick::GoesOn) << "tick " << ran + 1;
    }
    EXPECT_DOUBLE_EQ(game->positionX, -recordedTicks * game->walkSpeed);
    EXPECT_TRUE(game->facingLeft);
    EXPECT_FALSE(game->isAttacking);
    EXPECT_EQ(*game->UpdateWith(player), engine::Tick::GameOver);
}

// Esc or a controller's Back (the tick's endWatching), playing or paused, stops a recording
// watched: a player (--play-again) is back on the end screen as it was, taking no control for its
// hold-off; without --play-again the run ends as a quit.
TEST(Replay, EscOrBackStopsTheWatchingBackToTheEndScreenOrEndsTheRun) {
    replay::Replay recording;
    for (int i = 0; i < 600; ++i) {
        replay::AddTick(recording, replay::HeldWalkLeft);
    }
    replay::Finish(recording, 0, replay::Ending::Stopped);
    for (const bool playAgain : {true, false}) {
        for (const bool paused : {false, true}) {
            SCOPED_TRACE(std::string(playAgain ? "player" : "--replay") +
                         (paused ? ", paused" : ""));
            auto game = silentGame();
            game->playAgain = playAgain;
            game->endScreen = {.orcsKilled = 4, .best = 9, .newBest = true};
            game->watchedReplay = std::make_unique<game::WatchedReplay>(recording);
            for (int i = 0; i < 10; ++i) {
                ASSERT_EQ(*game->UpdateWith({}), engine::Tick::GoesOn);
            }
            if (paused) {
                ASSERT_EQ(*game->UpdateWith({.pause = true}), engine::Tick::StoodStill);
                ASSERT_TRUE(game->paused);
            }
            const bool muted = game->settings.settings.muted;
            const game::Controls esc{
                .pause = true, .sound = true, .quit = true, .endWatching = true};
            ASSERT_EQ(*game->UpdateWith(esc),
                      playAgain ? engine::Tick::StoodStill : engine::Tick::Quit);
            EXPECT_EQ(game->watchedReplay, nullptr);
            EXPECT_EQ(game->settings.settings.muted, muted) << "Back also switched the sound";
            if (!playAgain) {
                continue;
            }
            EXPECT_FALSE(game->paused);
            ASSERT_TRUE(game->endScreen.shown);
            EXPECT_EQ(game->endScreen.orcsKilled, 4);
            EXPECT_TRUE(game->endScreen.newBest);
            ASSERT_EQ(*game->UpdateWith(esc), engine::Tick::StoodStill) << "no hold-off";
        }
    }
}

// The mark of a recording watched: how far it has come of its whole time, and its kills.
TEST(Replay, TheMarkOfARecordingWatchedGivesItsTimeAndKills) {
    replay::Replay recording;
    for (int i = 0; i < 61 * 60 + 59; ++i) {
        replay::AddTick(recording, replay::HeldSwing);
    }
    replay::Finish(recording, 17, replay::Ending::GameOver);
    game::WatchedReplay watched(recording);
    EXPECT_EQ(game::ReplayMarkText(watched), "Replay 0:00 / 1:01, 17 orcs killed");
    for (int i = 0; i < 12 * 60; ++i) {
        watched.playback.Next();
    }
    EXPECT_EQ(game::ReplayMarkText(watched), "Replay 0:12 / 1:01, 17 orcs killed");
    watched.recording.outcome.orcsKilled = 1;
    EXPECT_EQ(game::ReplayMarkText(watched), "Replay 0:12 / 1:01, 1 orc killed");
}

// A recorded tick keeps the soldier's three held actions the tick used, whatever else was pressed.
TEST(Replay, ARecordedTickKeepsTheThreeHeldActionsItUsed) {
    const struct {
        game::Controls controls;
        uint8_t held;
    } cases[] = {
        {{}, 0},
        {{.walkLeft = true, .overlay = 1}, replay::HeldWalkLeft},
        {{.walkRight = true, .swing = true, .sound = 1}, replay::HeldWalkRight | replay::HeldSwing},
        {{.walkLeft = true, .walkRight = true, .swing = true, .watchBest = 1},
         replay::HeldWalkLeft | replay::HeldWalkRight | replay::HeldSwing},
    };
    for (const auto& c : cases) {
        auto game = silentGame();
        game::StartRecording(*game);
        ASSERT_EQ(*game->UpdateWith(c.controls), engine::Tick::GoesOn);
        ASSERT_EQ(game->recording->runs.size(), 1u);
        EXPECT_EQ(game->recording->runs.front().held, c.held);
        EXPECT_EQ(game->recording->tickCount, 1u);
        // Watched, the bits give back those three and leave the rest as the player's.
        const game::Controls watched = game::WithHeldBits({.pause = 1}, c.held);
        EXPECT_EQ(watched, (game::Controls{.walkLeft = c.controls.walkLeft,
                                           .walkRight = c.controls.walkRight,
                                           .swing = c.controls.swing,
                                           .pause = 1}));
    }
}

TEST(Replay, TheFirstDifferenceIsNamedByItsTick) {
    using replay::EventKind;
    replay::Replay recorded;
    recorded.events = {{100, EventKind::SoldierHurt}, {250, EventKind::OrcKilled}};
    recorded.outcome = {1, 900, replay::Ending::GameOver};

    struct Case {
        std::vector<replay::Event> events;
        replay::Outcome outcome;
        const char* difference;
    };
    const std::vector<Case> cases = {
        {recorded.events, recorded.outcome, nullptr},
        {{{100, EventKind::SoldierHurt}, {251, EventKind::OrcKilled}},
         recorded.outcome,
         "tick 250: recorded an orc killed at tick 250, played an orc killed at tick 251"},
        {{{100, EventKind::SoldierHurt}},
         {0, 900, replay::Ending::GameOver},
         "tick 250: recorded an orc killed at tick 250, played nothing"},
        {{{90, EventKind::SoldierHurt}, {100, EventKind::SoldierHurt}, {250, EventKind::OrcKilled}},
         recorded.outcome,
         "tick 90: recorded a blow to the soldier at tick 100, played a blow to the soldier at "
         "tick 90"},
        {recorded.events,
         {1, 900, replay::Ending::Stopped},
         "tick 900: recorded 1 orcs killed, game over at tick 900 (15.0 s), played 1 orcs "
         "killed, stopped at tick 900 (15.0 s)"},
        {recorded.events,
         {1, 850, replay::Ending::GameOver},
         "tick 850: recorded 1 orcs killed, game over at tick 900 (15.0 s), played 1 orcs "
         "killed, game over at tick 850 (14.2 s)"},
    };
    for (const Case& c : cases) {
        replay::Replay played;
        played.events = c.events;
        played.outcome = c.outcome;
        const auto difference = game::FirstDifference(recorded, played);
        if (c.difference == nullptr) {
            EXPECT_EQ(difference, std::nullopt);
        } else {
            EXPECT_EQ(difference.value_or("the same"), c.difference);
        }
    }
}

// A recording whose input is changed in one tick before a kill plays another game, and the
// difference is named no later than that kill.
TEST(Replay, ChangedInputGivesADifferenceNoLaterThanItsFirstConsequence) {
    auto game = silentGame();
    game->recording = std::make_unique<replay::Replay>();
    play(*game, swordGame);
    game::FinishRecording(*game);
    replay::Replay changed = *game->recording;
    // The first 20 ticks walk right; standing still instead puts every later blow elsewhere.
    ASSERT_EQ(changed.runs.front().held, replay::HeldWalkRight);
    changed.runs.front().held = 0;

    auto played = game::RerunRecording(changed);
    ASSERT_TRUE(played) << played.error().Text();
    const auto difference = game::FirstDifference(*game->recording, *played);
    ASSERT_TRUE(difference.has_value());
    EXPECT_EQ(difference->rfind("tick ", 0), 0u) << *difference;
}

}  // namespace

namespace {

replay::Replay finishedGame(uint32_t kills, uint32_t ticks) {
    replay::Replay recording;
    for (uint32_t i = 0; i < ticks; ++i) {
        replay::AddTick(recording, 0);
    }
    replay::Finish(recording, kills, replay::Ending::GameOver);
    return recording;
}

// The best game is kept across games: the game of the best score, replaced only by a better one;
// a damaged file by a game of the best score, never by a worse game; a recording of other rules
// only by a game of more kills.
TEST(BestReplay, IsTheGameOfTheBestScoreAndIsReplacedOnlyWhenBeaten) {
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("best_replay_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / game::bestReplayName).string();
    std::filesystem::remove(path);
    const auto keptKills = [&]() -> int64_t {
        auto best = replay::ReadReplayFile(path);
        return best ? static_cast<int64_t>(best->outcome.orcsKilled) : -1;
    };

    enum Before { AsItIs, Damaged, OfOlderRules };
    struct Step {
        const char* what;
        Before before;
        uint32_t kills, ticks;
        int64_t bestScore;
        bool kept;
        int64_t keptKillsAfter;  // -1: what is there cannot be read
    };
    const std::vector<Step> games = {
        {"the first game is the best so far", AsItIs, 3, 500, 3, true, 3},
        {"fewer kills", AsItIs, 2, 900, 3, false, 3},
        {"as many kills, a shorter game", AsItIs, 3, 400, 3, false, 3},
        {"as many kills, a longer game", AsItIs, 3, 600, 3, true, 3},
        {"more kills", AsItIs, 5, 100, 5, true, 5},
        {"the very same game does not beat it", AsItIs, 5, 100, 5, false, 5},
        {"a damaged file and a worse game", Damaged, 0, 1, 5, false, -1},
        {"a damaged file and a game of the best score", Damaged, 5, 50, 5, true, 5},
        {"older rules, as many kills", OfOlderRules, 5, 900, 5, false, 5},
        {"older rules, more kills", OfOlderRules, 6, 10, 6, true, 6},
    };
    for (const Step& step : games) {
        if (step.before == Damaged) {
            std::ofstream damaged(path, std::ios::binary | std::ios::trunc);
            damaged << "QBRP";
        } else if (step.before == OfOlderRules) {
            replay::Replay older = finishedGame(5, 100);
            older.identity = replay::Identity{.rules = 0, .artDigest = 1};
            ASSERT_TRUE(replay::WriteReplayFile(path, older));
        }
        auto kept = game::KeepIfBest(path, finishedGame(step.kills, step.ticks), step.bestScore);
        ASSERT_TRUE(kept) << step.what << ": " << kept.error().Text();
        EXPECT_EQ(*kept, step.kept) << step.what;
        EXPECT_EQ(keptKills(), step.keptKillsAfter) << step.what;
    }
    auto best = replay::ReadReplayFile(path);
    ASSERT_TRUE(best) << best.error().Text();
    EXPECT_EQ(best->outcome, (replay::Outcome{6, 10, replay::Ending::GameOver}));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    std::filesystem::remove_all(folder);
}

}  // namespace
