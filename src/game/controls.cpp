// The game's actions bound to keys and controller inputs: walking, the sword, pause and the look
// inside. A click that plays a paused game on is pause.cpp's, the window's own keys (F11 and
// Alt+Enter switch fullscreen) are the engine's, and the web page's touch controls press keys of
// this table. The face buttons are by position (south and west: A and X on an Xbox pad, Cross and
// Square on a PlayStation pad), so the sword is under the thumb on any pad.
#include "game/controls.h"

#include <algorithm>
#include <vector>

#include "engine/keyboard.h"

namespace game {
namespace {

using engine::ControllerAxis;
using engine::ControllerButton;
using engine::Key;

// A stick pushed past the dead zone: towards the axis's negative end (-1) or its positive end (+1).
struct StickPush {
    ControllerAxis axis;
    int direction;
};

struct Binding {
    Action action;
    std::vector<Key> keys;
    std::vector<ControllerButton> buttons;
    std::vector<StickPush> sticks;
};

const Binding bindings[] = {
    {Action::WalkLeft,
     {Key::Left, Key::A},
     {ControllerButton::DpadLeft},
     {{ControllerAxis::LeftX, -1}}},
    {Action::WalkRight,
     {Key::Right, Key::D},
     {ControllerButton::DpadRight},
     {{ControllerAxis::LeftX, +1}}},
    {Action::Swing, {Key::Space}, {ControllerButton::South, ControllerButton::West}, {}},
    {Action::Pause, {Key::P, Key::Escape}, {ControllerButton::Start}, {}},
    {Action::ShowOverlay, {Key::F3}, {}, {}},
};

const Binding& bindingOf(Action action) {
    return *std::find_if(std::begin(bindings), std::end(bindings),
                         [action](const Binding& binding) { return binding.action == action; });
}

bool pushed(const engine::ControllerState& controller, StickPush push) {
    return push.direction * controller.Axis(push.axis) > StickDeadZone;
}

}  // namespace

bool ControllerHolds(const engine::ControllerState& controller, Action action) {
    const Binding& binding = bindingOf(action);
    return std::any_of(binding.buttons.begin(), binding.buttons.end(),
                       [&](ControllerButton button) { return controller.Pressed(button); }) ||
           std::any_of(binding.sticks.begin(), binding.sticks.end(),
                       [&](StickPush push) { return pushed(controller, push); });
}

bool IsActionHeld(Action action) {
    const Binding& binding = bindingOf(action);
    const auto controllers = engine::ConnectedControllers();
    return std::any_of(binding.keys.begin(), binding.keys.end(), engine::IsKeyPressed) ||
           std::any_of(controllers.begin(), controllers.end(), [action](const auto& controller) {
               return ControllerHolds(controller, action);
           });
}

}  // namespace game
