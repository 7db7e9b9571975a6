// The table of the game's controls; F11 and Alt+Enter, which switch the window to fullscreen,
// are the engine's. The face buttons are by position (south and west: A and X on an Xbox pad,
// Cross and Square on a PlayStation pad), so the sword is under the thumb on any pad.
#include "game/controls.h"

#include <algorithm>
#include <vector>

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
    {Action::SwitchSound, {Key::M}, {ControllerButton::Back}, {}},
    {Action::PlayAgain, {Key::Space, Key::Enter, Key::KeypadEnter}, {ControllerButton::Start}, {}},
    {Action::Quit, {Key::Escape}, {}, {}},
    {Action::WatchBest, {Key::R}, {}, {}},
    {Action::EndWatching, {Key::Escape}, {ControllerButton::Back}, {}},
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

bool ActionHeld(const engine::Input& input, Action action) {
    const Binding& binding = bindingOf(action);
    return std::any_of(binding.keys.begin(), binding.keys.end(),
                       [&](Key key) { return input.KeyDown(key); }) ||
           std::any_of(
               input.controllers.begin(), input.controllers.end(),
               [action](const auto& controller) { return ControllerHolds(controller, action); });
}

Controls ReadControls(const engine::Input& input, HeldAtLastTick& last) {
    return {
        .walkLeft = ActionHeld(input, Action::WalkLeft),
        .walkRight = ActionHeld(input, Action::WalkRight),
        .swing = ActionHeld(input, Action::Swing),
        .pause = last.pause.Pressed(ActionHeld(input, Action::Pause)),
        .overlay = last.overlay.Pressed(ActionHeld(input, Action::ShowOverlay)),
        .click = last.click.Pressed(input.pointer),
        .sound = last.sound.Pressed(ActionHeld(input, Action::SwitchSound)),
        .playAgain = last.playAgain.Pressed(ActionHeld(input, Action::PlayAgain)),
        .quit = last.quit.Pressed(ActionHeld(input, Action::Quit)),
        .watchBest = last.watchBest.Pressed(ActionHeld(input, Action::WatchBest)),
        .endWatching = last.endWatching.Pressed(ActionHeld(input, Action::EndWatching)),
    };
}

std::string_view KeyName(Key key) {
    static constexpr std::string_view letters[] = {
        "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static constexpr std::string_view digits[] = {"1", "2", "3", "4", "5",
                                                  "6", "7", "8", "9", "0"};
    static constexpr std::string_view functionKeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                        "F7", "F8", "F9", "F10", "F11", "F12"};
    const int code = static_cast<int>(key);
    if (key >= Key::A && key <= Key::Z) {
        return letters[code - static_cast<int>(Key::A)];
    }
    if (key >= Key::Digit1 && key <= Key::Digit0) {
        return digits[code - static_cast<int>(Key::Digit1)];
    }
    if (key >= Key::F1 && key <= Key::F12) {
        return functionKeys[code - static_cast<int>(Key::F1)];
    }
    switch (key) {
        case Key::Enter:
        case Key::KeypadEnter:
            return "Enter";
        case Key::Escape:
            return "Esc";
        case Key::Space:
            return "Space";
        case Key::Tab:
            return "Tab";
        case Key::Backspace:
            return "Backspace";
        case Key::Left:
            return "Left";
        case Key::Right:
            return "Right";
        case Key::Up:
            return "Up";
        case Key::Down:
            return "Down";
        default:
            return "";  // a key the table binds must have a name: the controls test checks
    }
}

std::string_view ButtonName(ControllerButton button) {
    switch (button) {
        case ControllerButton::South:
            return "A";
        case ControllerButton::East:
            return "B";
        case ControllerButton::West:
            return "X";
        case ControllerButton::North:
            return "Y";
        case ControllerButton::Back:
            return "Back";
        case ControllerButton::Guide:
            return "Guide";
        case ControllerButton::Start:
            return "Start";
        case ControllerButton::LeftStick:
            return "left stick press";
        case ControllerButton::RightStick:
            return "right stick press";
        case ControllerButton::LeftShoulder:
            return "LB";
        case ControllerButton::RightShoulder:
            return "RB";
        case ControllerButton::DpadUp:
        case ControllerButton::DpadDown:
        case ControllerButton::DpadLeft:
        case ControllerButton::DpadRight:
            return "D-pad";  // the row it is in says which way
    }
    return "";
}

std::string_view StickName(ControllerAxis axis) {
    switch (axis) {
        case ControllerAxis::LeftX:
        case ControllerAxis::LeftY:
            return "left stick";
        case ControllerAxis::RightX:
        case ControllerAxis::RightY:
            return "right stick";
        case ControllerAxis::LeftTrigger:
            return "LT";
        case ControllerAxis::RightTrigger:
            return "RT";
    }
    return "";
}

std::vector<std::string_view> BoundNames(Action action, Device device) {
    const Binding& binding = bindingOf(action);
    std::vector<std::string_view> names;
    const auto add = [&names](std::string_view name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    };
    if (device == Device::Keyboard) {
        for (Key key : binding.keys) {
            add(KeyName(key));
        }
        return names;
    }
    for (ControllerButton button : binding.buttons) {
        add(ButtonName(button));
    }
    for (StickPush push : binding.sticks) {
        add(StickName(push.axis));
    }
    return names;
}

Controls WithoutHeldThroughStart(HeldThroughStart& held, Controls controls) {
    for (auto [waits, control] : {std::pair{&held.walkLeft, &controls.walkLeft},
                                  std::pair{&held.walkRight, &controls.walkRight},
                                  std::pair{&held.swing, &controls.swing}}) {
        *waits = *waits && *control;
        *control = *control && !*waits;
    }
    return controls;
}

}  // namespace game
