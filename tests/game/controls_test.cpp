// The game's controls: which keys and controller inputs walk and swing, the stick's dead zone, and
// keyboard and several controllers held together.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "game/controls.h"

namespace {

using engine::ControllerAxis;
using engine::ControllerButton;
using engine::ControllerState;
using engine::Key;
using game::Action;

std::string heldNames(const std::function<bool(Action)>& holds) {
    std::string names;
    for (auto [action, name] : {std::pair{Action::WalkLeft, "Left"},
                                {Action::WalkRight, "Right"},
                                {Action::Swing, "Swing"}}) {
        if (holds(action)) {
            names += names.empty() ? name : std::string(" ") + name;
        }
    }
    return names;
}

ControllerState controller(std::vector<ControllerButton> pressed, int16_t leftStickX = 0) {
    ControllerState state;
    for (ControllerButton button : pressed) {
        state.Press(button);
    }
    state.Move(ControllerAxis::LeftX, leftStickX);
    return state;
}

TEST(ControlsTest, DpadOrStickWalksAndSouthOrWestSwings) {
    const int16_t deadZone = game::StickDeadZone;
    const struct {
        const char* name;
        ControllerState controller;
        const char* held;
    } cases[] = {
        {"nothing", {}, ""},
        {"d-pad left", controller({ControllerButton::DpadLeft}), "Left"},
        {"d-pad right", controller({ControllerButton::DpadRight}), "Right"},
        {"stick full left", controller({}, -32768), "Left"},
        {"stick full right", controller({}, 32767), "Right"},
        {"stick just past the dead zone", controller({}, deadZone + 1), "Right"},
        {"stick at the dead zone's edge", controller({}, -deadZone), ""},
        {"stick drifting at rest", controller({}, 3000), ""},
        {"south button", controller({ControllerButton::South}), "Swing"},
        {"west button", controller({ControllerButton::West}), "Swing"},
        {"east, north, start and the shoulders do nothing",
         controller({ControllerButton::East, ControllerButton::North, ControllerButton::Start,
                     ControllerButton::LeftShoulder, ControllerButton::RightShoulder}),
         ""},
        {"walking while swinging", controller({ControllerButton::West}, -20000), "Left Swing"},
        {"d-pad and stick apart, as two directions",
         controller({ControllerButton::DpadRight}, -20000), "Left Right"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(heldNames([&](Action a) { return game::ControllerHolds(c.controller, a); }),
                  c.held)
            << c.name;
    }
}

// An action is held while the keyboard or any controller holds it.
TEST(ControlsTest, KeysAndEveryConnectedControllerHoldTogether) {
    const struct {
        const char* name;
        std::vector<Key> keys;
        std::vector<ControllerState> controllers;
        const char* held;
    } cases[] = {
        {"nothing", {}, {}, ""},
        {"arrows", {Key::Left, Key::Right}, {}, "Left Right"},
        {"A and D by position", {Key::A, Key::D}, {}, "Left Right"},
        {"space", {Key::Space}, {}, "Swing"},
        {"keys the game does not use", {Key::W, Key::S, Key::Enter, Key::Up, Key::P}, {}, ""},
        {"a key and a controller",
         {Key::Left},
         {controller({ControllerButton::South})},
         "Left Swing"},
        {"the second controller",
         {},
         {controller({}), controller({ControllerButton::DpadRight})},
         "Right"},
    };
    for (const auto& c : cases) {
        engine::ReleaseAllKeys();
        for (Key key : c.keys) {
            engine::SetKeyPressed(key, true);
        }
        engine::SetConnectedControllers(c.controllers);
        const engine::Input input = engine::TakeTickInput();
        EXPECT_EQ(heldNames([&](Action a) { return game::ActionHeld(input, a); }), c.held)
            << c.name;
    }
    engine::ReleaseAllKeys();
    engine::SetConnectedControllers({});
}

}  // namespace
