// Game controllers: what each input means to the game, and, in a run of the real loop on SDL's
// off-screen video driver, a virtual controller plugged in, played and pulled out while it runs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/controller_mapping.h"
#include "engine/game_loop.h"
#include "engine/keyboard.h"
#include "virtual_controller.h"

namespace {

using engine::Key;
using engine::detail::ControllerInputs;

std::string heldNames(const engine::detail::HeldKeys& held) {
    std::string names;
    for (auto [key, name] : {std::pair{Key::Left, "Left"},
                             {Key::Right, "Right"},
                             {Key::Space, "Space"},
                             {Key::A, "A"},
                             {Key::D, "D"}}) {
        if (held.Holds(key)) {
            names += names.empty() ? name : std::string(" ") + name;
        }
    }
    return names;
}

TEST(ControllerMappingTest, DpadOrStickWalksAndSouthOrWestSwings) {
    const int16_t deadZone = engine::detail::StickDeadZone;
    const struct {
        const char* name;
        ControllerInputs inputs;
        const char* held;
    } cases[] = {
        {"nothing", {}, ""},
        {"d-pad left", {.dpadLeft = true}, "Left"},
        {"d-pad right", {.dpadRight = true}, "Right"},
        {"stick full left", {.leftStickX = -32768}, "Left"},
        {"stick full right", {.leftStickX = 32767}, "Right"},
        {"stick just past the dead zone", {.leftStickX = deadZone + 1}, "Right"},
        {"stick at the dead zone's edge", {.leftStickX = -deadZone}, ""},
        {"stick drifting at rest", {.leftStickX = 3000}, ""},
        {"south button", {.south = true}, "Space"},
        {"west button", {.west = true}, "Space"},
        {"walking while swinging", {.leftStickX = -20000, .west = true}, "Left Space"},
        {"d-pad and stick apart, as two keys",
         {.dpadRight = true, .leftStickX = -20000},
         "Left Right"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(heldNames(engine::detail::KeysHeldBy(c.inputs)), c.held) << c.name;
    }
}

// Runs one step of a script per few frames, after checking the keys the previous step should hold
// (input given in one frame is read in the next one's events); closes the window at the end.
class ScriptedPlay : public engine::Playable {
  public:
    struct Step {
        std::function<void()> act;
        std::vector<Key> held;  // after the act, until the next step
    };
    explicit ScriptedPlay(std::vector<Step> steps) : steps_(std::move(steps)) {}

    quell::Result<engine::Tick> Update() override { return engine::Tick::GoesOn; }
    std::pair<int, int> Layout(int, int) override { return {64, 40}; }
    void Draw(engine::Image&) override {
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
        for (Key key : {Key::Space, Key::Left, Key::Right, Key::A, Key::D}) {
            const bool want = std::find(step.held.begin(), step.held.end(), key) != step.held.end();
            EXPECT_EQ(engine::IsKeyPressed(key), want)
                << "key " << static_cast<int>(key) << " after step " << step_;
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

TEST_F(ControllerPlayTest, APluggedInControllerWalksAndSwingsUntilPulledOut) {
    std::optional<enginetest::VirtualController> pad;
    ScriptedPlay play({
        {[&] { EXPECT_TRUE(pad.emplace("Test Pad").Plugged()) << SDL_GetError(); }, {}},
        {[&] { pad->Stick(-32768); }, {Key::Left}},
        {[&] {
             pad->Stick(0);
             pad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
         },
         {Key::Right}},
        {[&] {
             pad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
             pad->Button(SDL_CONTROLLER_BUTTON_A, true);
         },
         {Key::Space}},
        {[&] {
             pad->Button(SDL_CONTROLLER_BUTTON_A, false);
             pad->Button(SDL_CONTROLLER_BUTTON_X, true);
             pad->Stick(20000);
         },
         {Key::Space, Key::Right}},
        {[&] { pad->Unplug(); }, {}},  // pulled out with keys held: they are let go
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
