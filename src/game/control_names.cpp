// The names the screens give the keys and the controller's inputs; which of them the game uses
// is the binding table's business (controls.cpp), which the player's documents are checked against.
#include "game/controls.h"

namespace game {

using engine::ControllerAxis;
using engine::ControllerButton;
using engine::Key;

std::string_view KeyName(Key key) {
    // Each table is indexed by the key's offset from the first key of its range. This needs the
    // Key values in each range to be consecutive and in the tables' order: Key::C is 2 past Key::A
    // and gives "C".
    static constexpr std::string_view letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                   "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                   "S", "T", "U", "V", "W", "X", "Y", "Z"};
    // The row starts at 1 and ends at 0, as Digit1 to Digit0 run, so Digit0 is index 9.
    static constexpr std::string_view digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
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
        // Both Enter keys share one name, so BoundNames lists "Enter" once for PlayAgain, which
        // binds both.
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
    // The face buttons are named by where they sit, with an Xbox pad's labels: South is "A", East
    // "B", West "X", North "Y".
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
    // Reached only for a value outside the enumerators, which gets an empty name.
    return "";
}

std::string_view StickName(ControllerAxis axis) {
    // Both axes of a stick share its name. BoundNames keeps it once when an action binds both
    // directions or both axes.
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

}  // namespace game
