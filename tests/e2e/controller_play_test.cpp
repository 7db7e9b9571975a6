// The real game, started from the repository's assets, played with SDL's virtual controller in the
// real run loop, under the display the test is given (Xvfb in players_e2e.sh): a held stick walks
// the soldier and a face button swings his sword.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/game_loop.h"
#include "game/startup.h"

namespace {

// Plugs a virtual controller with SDL's standard layout in while the game runs.
SDL_Joystick* plugInController() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    return index >= 0 ? SDL_JoystickOpen(index) : nullptr;
}

// The game, with one step of a script run every tenth frame after its Draw; the window closes
// after the last step.
class ScriptedGame : public engine::Playable {
  public:
    ScriptedGame(game::Game& game, std::vector<std::function<void()>> steps)
        : game_(game), steps_(std::move(steps)) {}

    quell::Status Update() override { return game_.Update(); }
    std::pair<int, int> Layout(int width, int height) override {
        return game_.Layout(width, height);
    }
    void Draw(engine::Image& screen) override {
        game_.Draw(screen);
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

    SDL_Joystick* pad = nullptr;
    double startX = 0;
    ScriptedGame play(game,
                      {
                          [&] { ASSERT_NE(pad = plugInController(), nullptr) << SDL_GetError(); },
                          [&] {
                              startX = game.positionX;
                              SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
                          },
                          [&] {
                              EXPECT_TRUE(game.isWalking);
                              EXPECT_TRUE(game.facingLeft);
                              EXPECT_LT(game.positionX, startX - 20) << "walked from " << startX;
                              SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
                          },
                          [&] {
                              EXPECT_FALSE(game.isWalking);
                              SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
                          },
                          [&] {
                              EXPECT_TRUE(game.isAttacking);
                              SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
                          },
                          [&] { SDL_JoystickClose(pad); },
                      });
    const quell::Status run = engine::RunGame(play);
    EXPECT_TRUE(run) << run.error().Text();
}

}  // namespace
