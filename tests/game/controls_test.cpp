// The game's controls: which keys and controller inputs walk and swing, the stick's dead zone,
// keyboard and several controllers held together, and the presses of the controls that press:
// each one counts, and holding presses nothing more.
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
        engine::Input input;
        for (Key key : c.keys) {
            input.keysHeld.set(static_cast<size_t>(key));
        }
        input.controllers = c.controllers;
        input.controllerPresses.resize(c.controllers.size());
        EXPECT_EQ(heldNames([&](Action a) { return game::ActionHeld(input, a); }), c.held)
            << c.name;
    }
}

// A tap let go before the tick still walks or swings in that tick.
TEST(ControlsTest, APressLetGoBeforeTheTickHoldsInIt) {
    engine::Input input;
    input.keyPresses[static_cast<size_t>(Key::Space)] = 1;
    input.controllers = {controller({})};
    input.controllerPresses = {{}};
    input.controllerPresses[0][static_cast<size_t>(ControllerButton::DpadLeft)] = 1;
    EXPECT_EQ(heldNames([&](Action a) { return game::ActionHeld(input, a); }), "Left Swing");
}

// Each control that presses, from each of its keys and buttons: what the tick's input pressed,
// however often, and nothing for what is only held.
TEST(ControlsTest, EachPressCountsAndAHoldPressesNothing) {
    using Pressed = int game::Controls::*;
    const struct {
        const char* name;
        std::vector<Key> keys;
        std::vector<ControllerButton> buttons;
        std::vector<Pressed> presses;
    } cases[] = {
        {"P", {Key::P}, {}, {&game::Controls::pause}},
        {"Esc", {Key::Escape}, {}, {&game::Controls::pause, &game::Controls::quit}},
        {"Start",
         {},
         {ControllerButton::Start},
         {&game::Controls::pause, &game::Controls::playAgain}},
        {"F3", {Key::F3}, {}, {&game::Controls::overlay}},
        {"M", {Key::M}, {}, {&game::Controls::sound}},
        {"Back", {}, {ControllerButton::Back}, {&game::Controls::sound}},
        {"Space", {Key::Space}, {}, {&game::Controls::playAgain}},
        {"Enter", {Key::Enter}, {}, {&game::Controls::playAgain}},
        {"keypad Enter", {Key::KeypadEnter}, {}, {&game::Controls::playAgain}},
        {"R", {Key::R}, {}, {&game::Controls::watchBest}},
        {"P and Esc",
         {Key::P, Key::Escape},
         {},
         {&game::Controls::pause, &game::Controls::pause, &game::Controls::quit}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int times : {1, 2}) {
            engine::Input input;
            input.controllers = {controller({})};
            input.controllerPresses = {{}};
            for (Key key : c.keys) {
                input.keysHeld.set(static_cast<size_t>(key));
                input.keyPresses[static_cast<size_t>(key)] = times;
            }
            for (ControllerButton button : c.buttons) {
                input.controllers[0].Press(button);
                input.controllerPresses[0][static_cast<size_t>(button)] = times;
            }
            game::Controls want{.swing = c.keys == std::vector<Key>{Key::Space}};
            for (Pressed pressed : c.presses) {
                want.*pressed += times;
            }
            EXPECT_EQ(game::ReadControls(input), want) << times << " presses";

            // The next tick: still held, nothing pressed.
            input.keyPresses = {};
            input.controllerPresses = {{}};
            EXPECT_EQ(game::ReadControls(input), game::Controls{.swing = want.swing}) << "held on";
        }
    }
    engine::Input clicked;
    clicked.pointerHeld = true;
    clicked.pointerPresses = 2;
    EXPECT_EQ(game::ReadControls(clicked), game::Controls{.click = 2});
    clicked.pointerPresses = 0;
    EXPECT_EQ(game::ReadControls(clicked), game::Controls{});
}

}  // namespace
