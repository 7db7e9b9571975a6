// Sound off and on: M or a controller's Back switches once per press, in any tick (playing,
// paused or at the end screen), keeps the choice in the settings file, and shows "Sound off" at
// the top right while the sound is off and "Sound on" for two seconds after; the scene is
// otherwise drawn as it always is.
#include "game/sound_switch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/audio.h"
#include "engine/image.h"
#include "engine/input.h"
#include "game/constants.h"
#include "game/game.h"
#include "game_fixture.h"
#include "working_dir_fixture.h"

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SoundSwitchTest : public gametest::InWorkingDir {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(InWorkingDir::SetUp());
        game = gamefixture::SoldierGame();
        game->settings.path = "settings.ini";
    }
    void TearDown() override {
        engine::MuteSound(false);
        InWorkingDir::TearDown();
    }

    // A tick with `presses` presses of the sound's control (M or a controller's Back).
    void tick(int presses) { ASSERT_TRUE(game->UpdateWith({.sound = presses})); }

    std::unique_ptr<game::Game> game;
};

TEST_F(SoundSwitchTest, EachPressSwitchesOnceAndIsKept) {
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "playing");
        game = gamefixture::SoldierGame();
        game->settings.path = "settings.ini";
        game->paused = paused;
        tick(1);
        for (int t = 0; t < 200; ++t) {  // held for over three seconds: no more presses
            tick(0);
        }
        EXPECT_TRUE(game->settings.settings.muted);
        EXPECT_EQ(fileText("settings.ini"), "best=0\nmuted=1\nfullscreen=0\n");
        EXPECT_EQ(game->soundNoteTicks, 0) << "the note outlived its two seconds";
        tick(1);
        EXPECT_FALSE(game->settings.settings.muted);
        EXPECT_EQ(game->soundNoteTicks, game::soundNoteDurationTicks);
        EXPECT_EQ(fileText("settings.ini"), "best=0\nmuted=0\nfullscreen=0\n");
        EXPECT_EQ(game->paused, paused) << "the switch moved the pause";
        // Two presses in one tick switch twice: the sound stays on, and the note says so.
        tick(0);
        tick(2);
        EXPECT_FALSE(game->settings.settings.muted);
        EXPECT_EQ(game->soundNoteTicks, game::soundNoteDurationTicks);
    }
}

// The mark covers only a small corner at the top right: "Sound off" for as long as the sound is
// off, from the start on; "Sound on" for two seconds after it comes back, then nothing.
TEST_F(SoundSwitchTest, TheMarkShowsWhileTheSoundIsOffAndSoundOnForTwoSeconds) {
    const auto drawn = [this] {
        auto screen = engine::Image::Blank(game::screenWidth, game::screenHeight);
        game->Draw(*screen, {});
        return screen->ReadPixels();
    };
    // The same moment with the sound on and no note.
    const auto plain = [&] {
        const auto kept = std::pair{game->soundNoteTicks, game->settings.settings.muted};
        game->soundNoteTicks = 0;
        game->settings.settings.muted = false;
        auto pixels = drawn();
        std::tie(game->soundNoteTicks, game->settings.settings.muted) = kept;
        return pixels;
    };
    const auto expectMarkInTheCorner = [&] {
        const std::vector<uint8_t> without = plain();
        const std::vector<uint8_t> marked = drawn();
        int changed = 0;
        for (size_t i = 0; i < without.size(); ++i) {
            if (without[i] != marked[i]) {
                const int x = static_cast<int>(i / 4) % game::screenWidth;
                const int y = static_cast<int>(i / 4) / game::screenWidth;
                ASSERT_GE(x, game::screenWidth - 100) << "at " << x << "," << y;
                ASSERT_LT(y, 40) << "at " << x << "," << y;
                ++changed;
            }
        }
        EXPECT_GT(changed, 0) << "no mark";
    };
    const auto twoSecondsLater = [&] {
        for (int64_t t = 0; t < game::soundNoteDurationTicks; ++t) {
            tick(false);
        }
    };
    game->settings.settings.muted = true;  // as start-up leaves a game kept silent
    expectMarkInTheCorner();
    twoSecondsLater();
    expectMarkInTheCorner();

    tick(true);
    ASSERT_FALSE(game->settings.settings.muted);
    expectMarkInTheCorner();
    for (int64_t t = 1; t < game::soundNoteDurationTicks; ++t) {
        tick(false);
    }
    EXPECT_NE(drawn(), plain()) << "\"Sound on\" gone before two seconds";
    tick(false);
    EXPECT_EQ(drawn(), plain());
    EXPECT_EQ(game->soundNoteTicks, 0);

    tick(true);
    ASSERT_TRUE(game->settings.settings.muted);
    twoSecondsLater();
    expectMarkInTheCorner();
}

}  // namespace
