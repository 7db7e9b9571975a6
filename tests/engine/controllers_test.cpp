// Game controllers in a run of the real loop on SDL's off-screen video driver: a virtual controller
// plugged in, played and pulled out while it runs, reported under SDL's names.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_loop.h"
#include "engine/input.h"
#include "virtual_controller.h"

namespace {

using engine::ControllerAxis;
using engine::ControllerButton;

// What one connected controller should report after a step: these buttons down (all others up)
// and the left stick at this x.
struct Reported {
    std::vector<ControllerButton> pressed;
    int16_t leftStickX = 0;
};

// Runs one step of a script per few frames, after checking what the previous step should leave
// reported (input given in one frame is read in the next one's events); closes the window at the
// end.
class ScriptedPlay : public engine::Playable {
  public:
    struct Step {
        std::function<void()> act;
        std::vector<Reported> connected;  // after the act, until the next step
    };
    explicit ScriptedPlay(std::vector<Step> steps) : steps_(std::move(steps)) {}

    quell::Result<engine::Tick> Update() override { return engine::Tick::GoesOn; }
    std::pair<int, int> Layout(int, int) override { return {64, 40}; }
    void Draw(engine::Image&, const engine::FrameRates&) override {
        constexpr int framesPerStep = 3;
        if (++frame_ % framesPerStep != 0) {
            return;
        }
        if (step_ > 0) {
            checkHeld(steps_[step_ - 1]);
        }
        if (step_ == steps_.size()) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return;
        }
        steps_[step_++].act();
    }

  private:
    void checkHeld(const Step& step) {
        const auto connected = engine::ConnectedControllers();
        ASSERT_EQ(connected.size(), step.connected.size()) << "after step " << step_;
        for (size_t i = 0; i < connected.size(); ++i) {
            const Reported& want = step.connected[i];
            for (size_t b = 0; b < engine::ControllerButtonCount; ++b) {
                const auto button = static_cast<ControllerButton>(b);
                const bool down = std::find(want.pressed.begin(), want.pressed.end(), button) !=
                                  want.pressed.end();
                EXPECT_EQ(connected[i].Pressed(button), down)
                    << "button " << b << " after step " << step_;
            }
            EXPECT_EQ(connected[i].Axis(ControllerAxis::LeftX), want.leftStickX)
                << "after step " << step_;
        }
    }

    std::vector<Step> steps_;
    size_t step_ = 0;
    int frame_ = 0;
};

class ControllerPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // The off-screen window never has the keyboard focus, without which SDL ignores
        // controllers (as a player expects of a game in the background).
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        engine::SetWindowSize(64, 40);
    }
    void TearDown() override { SDL_ResetHints(); }
};

// Runs the loop over the script and returns what it logged.
std::string runLogged(ScriptedPlay& play) {
    ::testing::internal::CaptureStderr();
    const auto run = engine::RunGame(play);
    std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(run) << run.error().Text();
    return logged;
}

TEST_F(ControllerPlayTest, APluggedInControllerIsReportedUntilPulledOut) {
    std::optional<enginetest::VirtualController> pad;
    ScriptedPlay play({
        {[&] { EXPECT_TRUE(pad.emplace("Test Pad").Plugged()) << SDL_GetError(); }, {{}}},
        {[&] { pad->Stick(-32768); }, {{{}, -32768}}},
        {[&] {
             pad->Stick(0);
             pad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
         },
         {{{ControllerButton::DpadRight}}}},
        {[&] {
             pad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
             pad->Button(SDL_CONTROLLER_BUTTON_A, true);
         },
         {{{ControllerButton::South}}}},
        {[&] {
             pad->Button(SDL_CONTROLLER_BUTTON_A, false);
             pad->Button(SDL_CONTROLLER_BUTTON_X, true);
             pad->Button(SDL_CONTROLLER_BUTTON_START, true);
             pad->Stick(20000);
         },
         {{{ControllerButton::West, ControllerButton::Start}, 20000}}},
        {[&] { pad->Unplug(); }, {}},  // pulled out with buttons held: nothing is reported
    });
    const std::string logged = runLogged(play);
    EXPECT_NE(logged.find(" Game controller connected: Test Pad\n"), std::string::npos) << logged;
    EXPECT_NE(logged.find(" Game controller disconnected: Test Pad\n"), std::string::npos)
        << logged;
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 2) << logged;
}

TEST_F(ControllerPlayTest, WithoutAControllerNothingIsHeldAndNothingLogged) {
    ScriptedPlay play({{[] {}, {}}, {[] {}, {}}});
    EXPECT_EQ(runLogged(play), "");
}

}  // namespace
