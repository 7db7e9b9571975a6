// The real game, started from the repository's assets, played with SDL's virtual controller in the
// real run loop, under the display the test is given (Xvfb in players_e2e.sh): a held stick walks
// the soldier and a face button swings his sword.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/game_loop.h"
#include "game/startup.h"
#include "virtual_controller.h"

namespace {

// The game, with one step of a script run every tenth frame after its Draw; the window closes
// after the last step.
class ScriptedGame : public engine::Playable {
  public:
    ScriptedGame(game::Game& game, std::vector<std::function<void()>> steps)
        : game_(game), steps_(std::move(steps)) {}

    quell::Result<engine::Tick> Update() override { return game_.Update(); }
    std::pair<int, int> Layout(int width, int height) override {
        return game_.Layout(width, height);
    }
    void Draw(engine::Image& screen, const engine::FrameRates& rates) override {
        game_.Draw(screen, rates);
        if (++frame_ % 10 != 0) {
            return;
        }
        if (step_ < steps_.size()) {
            steps_[step_++]();
            return;
        }
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }

  private:
    game::Game& game_;
    std::vector<std::function<void()>> steps_;
    size_t step_ = 0;
    int frame_ = 0;
};

TEST(ControllerPlayTest, AHeldStickWalksTheSoldierAndAButtonSwings) {
    // The window of a display without a window manager never gets the focus, without which SDL
    // ignores controllers.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    auto started = game::StartUp();
    ASSERT_TRUE(started) << started.error().Text();
    game::Game& game = **started;
    game.orcs.clear();  // nothing to hurt the soldier and stop his walk
    game.spawnTimer = -1e9;

    std::optional<enginetest::VirtualController> pad;
    double startX = 0;
    ScriptedGame play(
        game, {
                  [&] { EXPECT_TRUE(pad.emplace("Virtual Pad").Plugged()) << SDL_GetError(); },
                  [&] {
                      startX = game.positionX;
                      pad->Stick(-32768);
                  },
                  [&] {
                      EXPECT_TRUE(game.isWalking);
                      EXPECT_TRUE(game.facingLeft);
                      EXPECT_LT(game.positionX, startX - 20) << "walked from " << startX;
                      pad->Stick(0);
                  },
                  [&] {
                      EXPECT_FALSE(game.isWalking);
                      pad->Button(SDL_CONTROLLER_BUTTON_A, true);
                  },
                  [&] {
                      EXPECT_TRUE(game.isAttacking);
                      pad->Button(SDL_CONTROLLER_BUTTON_A, false);
                  },
                  [&] { pad->Unplug(); },
              });
    const auto run = engine::RunGame(play);
    EXPECT_TRUE(run) << run.error().Text();
}

}  // namespace
