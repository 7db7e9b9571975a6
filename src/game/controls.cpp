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
    // With direction -1 the axis's value is negated, so one comparison against StickDeadZone
    // serves both ends.
    ControllerAxis axis;
    int direction;
};

// One row per Action. Any of its three lists may be empty: ShowOverlay has a key only.
struct Binding {
    Action action;
    std::vector<Key> keys;
    std::vector<ControllerButton> buttons;
    std::vector<StickPush> sticks;
};

// A key or button may sit in several rows (Escape in Pause, Quit and EndWatching; Space in Swing
// and PlayAgain; Start in Pause and PlayAgain). Each of those actions counts it, and the screen
// reading Controls decides which count matters. Within a row, the order of the inputs is the order
// BoundNames names them in.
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
    {Action::WatchTop, {Key::W}, {ControllerButton::North}, {}},
    {Action::LetterUp, {Key::Up}, {ControllerButton::DpadUp}, {{ControllerAxis::LeftY, -1}}},
    {Action::LetterDown, {Key::Down}, {ControllerButton::DpadDown}, {{ControllerAxis::LeftY, +1}}},
    {Action::LetterLeft, {Key::Left}, {ControllerButton::DpadLeft}, {{ControllerAxis::LeftX, -1}}},
    {Action::LetterRight,
     {Key::Right},
     {ControllerButton::DpadRight},
     {{ControllerAxis::LeftX, +1}}},
};

// A linear search that returns the first row for the action. Each of the fifteen Actions has
// exactly one row.
const Binding& bindingOf(Action action) {
    return *std::find_if(std::begin(bindings), std::end(bindings),
                         [action](const Binding& binding) { return binding.action == action; });
}

bool pushed(const engine::ControllerState& controller, StickPush push) {
    // LeftX at -9000 with direction -1 gives 9000, past 8000, so it is pushed. At exactly -8000 it
    // is not, since the comparison is strict.
    return push.direction * controller.Axis(push.axis) > StickDeadZone;
}

// Whether any controller pushes a stick of the action's.
bool stickPushed(const engine::Input& input, Action action) {
    // Looks at sticks only. The initials entry gets button and key presses from ActionPresses and
    // stick pushes as held flags, so that it can count a push once.
    const Binding& binding = bindingOf(action);
    return std::any_of(input.controllers.begin(), input.controllers.end(), [&](const auto& pad) {
        return std::any_of(binding.sticks.begin(), binding.sticks.end(),
                           [&](StickPush push) { return pushed(pad, push); });
    });
}

InitialsControls readInitials(const engine::Input& input) {
    // confirm uses PlayAgain's bindings: Space, Enter, the keypad's Enter and a controller's
    // Start.
    return {
        .up = ActionPresses(input, Action::LetterUp),
        .down = ActionPresses(input, Action::LetterDown),
        .left = ActionPresses(input, Action::LetterLeft),
        .right = ActionPresses(input, Action::LetterRight),
        .stickUp = stickPushed(input, Action::LetterUp),
        .stickDown = stickPushed(input, Action::LetterDown),
        .stickLeft = stickPushed(input, Action::LetterLeft),
        .stickRight = stickPushed(input, Action::LetterRight),
        .typed = TypedLetters(input),
        .confirm = ActionPresses(input, Action::PlayAgain),
    };
}

}  // namespace

bool ControllerHolds(const engine::ControllerState& controller, Action action) {
    // Buttons and sticks of this one controller only. Keys are ActionHeld's part.
    const Binding& binding = bindingOf(action);
    return std::any_of(binding.buttons.begin(), binding.buttons.end(),
                       [&](ControllerButton button) { return controller.Pressed(button); }) ||
           std::any_of(binding.sticks.begin(), binding.sticks.end(),
                       [&](StickPush push) { return pushed(controller, push); });
}

bool ActionHeld(const engine::Input& input, Action action) {
    const Binding& binding = bindingOf(action);
    // Presses come first, so a tap pressed and let go within the tick still counts as held.
    return ActionPresses(input, action) > 0 ||
           std::any_of(binding.keys.begin(), binding.keys.end(),
                       [&](Key key) { return input.KeyHeld(key); }) ||
           std::any_of(
               input.controllers.begin(), input.controllers.end(),
               [action](const auto& controller) { return ControllerHolds(controller, action); });
}

int ActionPresses(const engine::Input& input, Action action) {
    // Sums every bound key and every bound button on every controller, so a press counts once per
    // device that made it. Sticks give no presses, since they have no press events here.
    const Binding& binding = bindingOf(action);
    int presses = 0;
    for (Key key : binding.keys) {
        presses += input.KeyPresses(key);
    }
    for (size_t controller = 0; controller < input.controllers.size(); ++controller) {
        for (ControllerButton button : binding.buttons) {
            presses += input.ButtonPressesOf(controller, button);
        }
    }
    return presses;
}

Controls ReadControls(const engine::Input& input) {
    // The soldier's walking and sword are held flags and the rest are press counts. click comes
    // straight from pointerPresses, because the pointer has no row in the table.
    return {
        .walkLeft = ActionHeld(input, Action::WalkLeft),
        .walkRight = ActionHeld(input, Action::WalkRight),
        .swing = ActionHeld(input, Action::Swing),
        .pause = ActionPresses(input, Action::Pause),
        .overlay = ActionPresses(input, Action::ShowOverlay),
        .click = input.pointerPresses,
        .sound = ActionPresses(input, Action::SwitchSound),
        .playAgain = ActionPresses(input, Action::PlayAgain),
        .quit = ActionPresses(input, Action::Quit),
        .watchBest = ActionPresses(input, Action::WatchBest),
        .endWatching = ActionPresses(input, Action::EndWatching),
        .watchTop = ActionPresses(input, Action::WatchTop),
        .initials = readInitials(input),
    };
}

std::vector<std::string_view> BoundNames(Action action, Device device) {
    // Keyboard gives key names only. Controller gives buttons and then sticks, each name once:
    // WalkLeft gives "D-pad", "left stick", and PlayAgain on the keyboard gives "Space", "Enter".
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
    // The pairs point into `held` and the local copy of `controls`, so the writes land there. A
    // waiting flag stays set only while its control is still held. Swing held at the start gives
    // waits true and swing false. Let go, it gives waits false and swing false. Pressed again, it
    // gives swing true, and from then on swing passes unchanged.
    for (auto [waits, control] : {std::pair{&held.walkLeft, &controls.walkLeft},
                                  std::pair{&held.walkRight, &controls.walkRight},
                                  std::pair{&held.swing, &controls.swing}}) {
        *waits = *waits && *control;
        *control = *control && !*waits;
    }
    return controls;
}

}  // namespace game
