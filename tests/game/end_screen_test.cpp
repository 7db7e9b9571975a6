// The end of a game with --play-again: the end screen over the last scene, its half-second
// hold-off, playing again from the start values with the art already read, quitting, and the best
// kept in the settings file. Without --play-again the run ends at game over, as it always has.
#include "game/end_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/best_replay.h"
#include "game/controls.h"
#include "game/game.h"
#include "game/replay_ticks.h"
#include "game/rules_identity.h"
#include "game/soldier.h"
#include "game_fixture.h"
#include "orc_fixture.h"

namespace {

using engine::Tick;
using game::Controls;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class EndScreenTest : public orctest::OrcFiles {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(orctest::OrcFiles::SetUp());
        game = gamefixture::SoldierGame();
        game->settings.path = "settings.ini";
        game->playAgain = true;
    }
    // Kills `kills` orcs' worth and lets the soldier die: the tick that ends the game.
    Tick die(int64_t kills) {
        game->orcsKilled = kills;
        game->playerState = game::PlayerStateDying;
        game->currentFrame = game->deathFrameStart;
        game->playerHealth = 0;
        game->deathTimer = game::deathSeconds;
        testing::internal::CaptureStderr();
        for (int tick = 0; tick < 1000; ++tick) {
            const auto ticked = game->UpdateWith({});
            EXPECT_TRUE(ticked);
            if (*ticked != Tick::GoesOn) {
                gameOverLog = testing::internal::GetCapturedStderr();
                return *ticked;
            }
        }
        gameOverLog = testing::internal::GetCapturedStderr();
        return Tick::GoesOn;
    }

    Tick tick(const Controls& controls) {
        const auto ticked = game->UpdateWith(controls);
        EXPECT_TRUE(ticked);
        return *ticked;
    }

    std::unique_ptr<game::Game> game;
    std::string gameOverLog;
};

TEST_F(EndScreenTest, WithoutPlayAgainTheRunEndsAtGameOverAndKeepsTheBest) {
    game->playAgain = false;
    EXPECT_EQ(die(4), Tick::GameOver);
    EXPECT_NE(gameOverLog.find("Game Over! Player died after killing 4 orcs."), std::string::npos);
    EXPECT_FALSE(game->endScreen.shown);
    EXPECT_EQ(fileText("settings.ini"), "best=4\nmuted=0\nfullscreen=0\n");
}

// Each control that plays again, pressed anew after the hold-off, starts a new game; hammered
// through the hold-off, or held across its end (which presses nothing), it does not skip the end
// screen.
TEST_F(EndScreenTest, EachPlayControlPlaysAgainOnlyAfterTheHoldOff) {
    const std::vector<std::pair<const char*, Controls>> controls = {
        {"Space or Enter", {.playAgain = 1}},
        {"Start, the pause's control too", {.pause = 1, .playAgain = 1}},
        {"click", {.click = 1}},
    };
    for (const auto& [name, control] : controls) {
        SCOPED_TRACE(name);
        game = gamefixture::SoldierGame();
        game->playAgain = true;
        ASSERT_EQ(die(3), Tick::StoodStill);
        EXPECT_NE(gameOverLog.find("Game Over! Player died after killing 3 orcs."),
                  std::string::npos);
        ASSERT_TRUE(game->endScreen.shown);
        EXPECT_EQ(game->endScreen.orcsKilled, 3);
        EXPECT_EQ(game->endScreen.best, 3);
        EXPECT_TRUE(game->endScreen.newBest);

        // Hammered: pressed in every other tick of the hold-off, then held across its end.
        for (int64_t t = 0; t < game::endHoldOffTicks; ++t) {
            ASSERT_EQ(tick(t % 2 == 1 ? control : Controls{}), Tick::StoodStill) << "tick " << t;
        }
        ASSERT_EQ(tick({}), Tick::StoodStill);
        ASSERT_EQ(tick({}), Tick::StoodStill);
        ASSERT_TRUE(game->endScreen.shown) << "a control held over the hold-off skipped it";

        const double positionBefore = game->positionX;
        ASSERT_EQ(tick({}), Tick::StoodStill);
        testing::internal::CaptureStderr();
        ASSERT_EQ(tick(control), Tick::StoodStill);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "start-up lines repeated";
        EXPECT_FALSE(game->endScreen.shown);
        EXPECT_EQ(game->playerState, game::PlayerStateAlive);
        EXPECT_EQ(game->playerHealth, game::soldierFullHealth);
        EXPECT_EQ(game->orcsKilled, 0);
        EXPECT_EQ(game->currentFrame, game->idleFrameStart);
        EXPECT_EQ(gamefixture::FrameShown(*game->soldierSprite), game->idleFrameStart);
        EXPECT_EQ(game->positionX, 0) << "was " << positionBefore;
        ASSERT_EQ(game->orcs.size(), 1U);
        EXPECT_EQ(game->orcs[0]->positionX, game::firstOrcX);
        EXPECT_EQ(game->spawnTimer, 0);
        // Still held in the new game's first tick, pressing nothing: Start does not pause it.
        EXPECT_EQ(tick({}), Tick::GoesOn);
        EXPECT_FALSE(game->paused);
    }
}

TEST_F(EndScreenTest, EscQuitsOnlyAfterTheHoldOff) {
    ASSERT_EQ(die(2), Tick::StoodStill);
    // Esc is the pause's control too: the end screen takes it as quitting alone.
    const Controls esc{.pause = 1, .quit = 1};
    ASSERT_EQ(tick(esc), Tick::StoodStill);
    for (int64_t t = 1; t < game::endHoldOffTicks; ++t) {
        ASSERT_EQ(tick({}), Tick::StoodStill);
    }
    ASSERT_EQ(tick({}), Tick::StoodStill);
    EXPECT_EQ(tick(esc), Tick::Quit);
}

// R, pressed anew after the hold-off, watches the best game once its recording is kept beside the
// settings; with none kept it does nothing.
TEST_F(EndScreenTest, RWatchesTheKeptBestGameOnlyAfterTheHoldOff) {
    for (const bool recorded : {true, false}) {
        SCOPED_TRACE(recorded ? "recorded" : "not recorded");
        std::filesystem::remove(game::bestReplayName);
        game = gamefixture::SoldierGame();
        game->settings.path = "settings.ini";
        game->playAgain = true;
        if (recorded) {
            game::StartRecording(*game);
        }
        ASSERT_EQ(die(3), Tick::StoodStill);
        ASSERT_TRUE(game->endScreen.shown);
        EXPECT_EQ(game->endScreen.bestKept, recorded);
        EXPECT_EQ(std::filesystem::exists(game::bestReplayName), recorded);

        for (int64_t t = 0; t < game::endHoldOffTicks; ++t) {
            ASSERT_EQ(tick(t % 2 == 1 ? Controls{.watchBest = 1} : Controls{}), Tick::StoodStill);
        }
        ASSERT_EQ(tick({}), Tick::StoodStill);
        ASSERT_TRUE(game->endScreen.shown) << "R held over the hold-off skipped it";
        ASSERT_EQ(tick({}), Tick::StoodStill);
        ASSERT_EQ(tick({.watchBest = 1}), Tick::StoodStill);
        EXPECT_EQ(game->endScreen.shown, !recorded);
        EXPECT_EQ(game->watchedReplay != nullptr, recorded);
        if (recorded) {
            EXPECT_EQ(game->recording, nullptr) << "a game watched is not the player's";
            EXPECT_EQ(game->orcsKilled, 0);
        }
    }
}

// One best: with a best score of 5, R plays only a recording of that game under this game's rules
// and art. A damaged or missing recording, one of another score or of earlier rules is said on the
// end screen, not offered, and not replaced by the worse game just played; the best score stays.
TEST_F(EndScreenTest, TheBestScoreAndTheGameRPlaysAreTheSameGame) {
    enum Kept { Missing, Damaged, OfTheBest, OfAnotherScore, OfEarlierRules };
    struct Case {
        const char* what;
        Kept kept;
        bool watchable;
        std::string_view note;
    };
    const std::vector<Case> cases = {
        {"missing", Missing, false, "The best game's recording is lost"},
        {"damaged", Damaged, false, "The best game's recording is lost"},
        {"of another score", OfAnotherScore, false, "The best game's recording is lost"},
        {"of earlier rules", OfEarlierRules, false, "The best game was played under earlier rules"},
        {"of the best game", OfTheBest, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game = gamefixture::SoldierGame();
        game->settings.path = "settings.ini";
        game->settings.settings.best = 5;
        game->playAgain = true;
        std::filesystem::remove(game::bestReplayName);
        replay::Replay best;
        replay::AddTick(best, 0);
        replay::Finish(best, c.kept == OfAnotherScore ? 4 : 5, replay::Ending::GameOver);
        best.identity = game::IdentityInUse(*game);
        if (c.kept == OfEarlierRules) {
            best.identity->rules -= 1;
        }
        if (c.kept == Damaged) {
            std::ofstream(game::bestReplayName, std::ios::binary) << "QBRP";
        } else if (c.kept != Missing) {
            ASSERT_TRUE(replay::WriteReplayFile(game::bestReplayName, best));
        }
        const std::string before = fileText(game::bestReplayName);
        game::StartRecording(*game);

        ASSERT_EQ(die(0), Tick::StoodStill);
        EXPECT_EQ(game->endScreen.best, 5);
        EXPECT_EQ(game->endScreen.bestKept, c.watchable);
        EXPECT_EQ(game->endScreen.bestNote, c.note);
        EXPECT_EQ(fileText(game::bestReplayName), before) << "the worse game replaced it";
        for (int64_t t = 0; t <= game::endHoldOffTicks; ++t) {
            tick({});
        }
        tick({.watchBest = 1});
        EXPECT_EQ(game->watchedReplay != nullptr, c.watchable);
        if (c.watchable) {
            EXPECT_EQ(game->watchedReplay->recording.outcome.orcsKilled, 5u);
        }
    }
}

TEST_F(EndScreenTest, TheNextGameShowsTheBestOfTheFirstAndTheFileKeepsIt) {
    ASSERT_EQ(die(5), Tick::StoodStill);
    EXPECT_EQ(fileText("settings.ini"), "best=5\nmuted=0\nfullscreen=0\n");
    for (int64_t t = 0; t <= game::endHoldOffTicks; ++t) {
        tick({});
    }
    tick({.playAgain = 1});
    ASSERT_FALSE(game->endScreen.shown);

    ASSERT_EQ(die(2), Tick::StoodStill);
    EXPECT_EQ(game->endScreen.orcsKilled, 2);
    EXPECT_EQ(game->endScreen.best, 5);
    EXPECT_FALSE(game->endScreen.newBest);
    EXPECT_EQ(fileText("settings.ini"), "best=5\nmuted=0\nfullscreen=0\n");
}

// With --record, each game goes to the file as it ends, so a game played again does not take the
// one before it with it: the file holds the last game played.
TEST_F(EndScreenTest, WithRecordEachGameIsWrittenToItsFileAsItEnds) {
    game->recordTo.path = "mine.replay";
    game::StartRecording(*game);
    for (const int64_t kills : {5, 2}) {
        ASSERT_EQ(die(kills), Tick::StoodStill);
        auto written = replay::ReadReplayFile("mine.replay");
        ASSERT_TRUE(written) << written.error().Text();
        EXPECT_EQ(written->outcome.ending, replay::Ending::GameOver);
        EXPECT_EQ(written->outcome.orcsKilled, static_cast<uint32_t>(kills));
        EXPECT_FALSE(game->recordTo.failed);
        for (int64_t t = 0; t <= game::endHoldOffTicks; ++t) {
            tick({});
        }
        tick(Controls{.playAgain = 1});
        ASSERT_FALSE(game->endScreen.shown);
    }
}

// The end screen veils the last scene, titles it in large white letters, shows "New best!" in
// gold only when the game beat the best, and leaves the row below its controls empty.
TEST(EndScreenDraw, VeilsTheSceneAndShowsNewBestOnlyWhenBeaten) {
    for (const bool newBest : {false, true}) {
        SCOPED_TRACE(newBest ? "new best" : "not beaten");
        auto screen = engine::Image::Blank(game::screenWidth, game::screenHeight);
        screen->Fill({128, 128, 128, 255});
        game::EndScreen end{.shown = true, .orcsKilled = 4, .best = 9, .newBest = newBest};
        game::DrawEndScreen(end, *screen);
        const std::vector<uint8_t> pixels = screen->ReadPixels();
        const auto count = [&](int top, int bottom, std::array<uint8_t, 4> colour) {
            int n = 0;
            for (int y = top; y < bottom; ++y) {
                for (int x = 0; x < game::screenWidth; ++x) {
                    const size_t at = (static_cast<size_t>(y) * game::screenWidth + x) * 4;
                    n += std::equal(colour.begin(), colour.end(), pixels.begin() + at) ? 1 : 0;
                }
            }
            return n;
        };
        EXPECT_EQ(count(0, 1, {48, 48, 48, 255}), game::screenWidth) << "no veil";
        EXPECT_GT(count(400, 490, {255, 255, 255, 255}), 1000) << "no title";
        EXPECT_EQ(count(555, 580, {255, 215, 0, 255}) > 0, newBest);
        const int spare = game::endScreenSpareBaselineY;
        EXPECT_EQ(count(spare - 12, spare + 3, {255, 255, 255, 255}), 0) << "the spare row is used";
    }
}

}  // namespace
