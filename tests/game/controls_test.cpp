// The game's controls: which keys and controller inputs walk and swing, the stick's dead zone,
// keyboard and several controllers held together, and the presses of the controls that press:
// each one counts, and holding presses nothing more.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "game/controls.h"
#include "game/hints.h"

namespace {

using engine::ControllerAxis;
using engine::ControllerButton;
using engine::ControllerState;
using engine::Key;
using game::Action;

// Names the held actions as one string in a fixed order, Left, Right, Swing, joined by single
// spaces, so a case can state what is held however its inputs were listed. WalkLeft with Swing
// gives "Left Swing"; nothing held gives an empty string.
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

// Builds one controller's state: each listed button pressed, then the left stick set on both axes,
// which default to 0, the centre.
ControllerState controller(std::vector<ControllerButton> pressed, int16_t leftStickX = 0,
                           int16_t leftStickY = 0) {
    ControllerState state;
    for (ControllerButton button : pressed) {
        state.Press(button);
    }
    state.Move(ControllerAxis::LeftX, leftStickX);
    state.Move(ControllerAxis::LeftY, leftStickY);
    return state;
}

// The controls with the initials entry's part left out, which the entry's own test reads.
game::Controls withoutInitials(game::Controls controls) {
    controls.initials = {};
    return controls;
}

TEST(ControlsTest, DpadOrStickWalksAndSouthOrWestSwings) {
    // The stick cases are built from the game's own dead zone. deadZone + 1 walks, while a push of
    // exactly deadZone (here leftward) does not, so the boundary is strict. Because 3000 must not
    // walk either, the dead zone has to be at least 3000.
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
    // D-pad and stick are read apart, so right on one and left on the other hold both directions
    // rather than cancelling.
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
        // keysHeld is a bitset indexed by the Key's numeric value; these cases set only held keys,
        // with no presses.
        engine::Input input;
        for (Key key : c.keys) {
            input.keysHeld.set(static_cast<size_t>(key));
        }
        input.controllers = c.controllers;
        // controllerPresses is kept the same length as controllers, one press table per
        // controller, as every test here builds its Input.
        input.controllerPresses.resize(c.controllers.size());
        EXPECT_EQ(heldNames([&](Action a) { return game::ActionHeld(input, a); }), c.held)
            << c.name;
    }
}

// A tap let go before the tick still walks or swings in that tick.
TEST(ControlsTest, APressLetGoBeforeTheTickHoldsInIt) {
    // Space has a press counted but is not in keysHeld, and the D-pad press is counted while the
    // controller shows the button up. Both still count as held for this tick.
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
    // presses lists the Controls counters a case bumps once per press. A member listed twice, like
    // pause under P and Esc, is bumped by each key.
    const struct {
        const char* name;
        std::vector<Key> keys;
        std::vector<ControllerButton> buttons;
        std::vector<Pressed> presses;
    } cases[] = {
        {"P", {Key::P}, {}, {&game::Controls::pause}},
        {"Esc",
         {Key::Escape},
         {},
         {&game::Controls::pause, &game::Controls::quit, &game::Controls::endWatching}},
        {"Start",
         {},
         {ControllerButton::Start},
         {&game::Controls::pause, &game::Controls::playAgain}},
        {"F3", {Key::F3}, {}, {&game::Controls::overlay}},
        {"M", {Key::M}, {}, {&game::Controls::sound}},
        {"Back",
         {},
         {ControllerButton::Back},
         {&game::Controls::sound, &game::Controls::endWatching}},
        {"Space", {Key::Space}, {}, {&game::Controls::playAgain}},
        {"Enter", {Key::Enter}, {}, {&game::Controls::playAgain}},
        {"keypad Enter", {Key::KeypadEnter}, {}, {&game::Controls::playAgain}},
        {"R", {Key::R}, {}, {&game::Controls::watchBest}},
        {"W", {Key::W}, {}, {&game::Controls::watchTop}},
        {"Y", {}, {ControllerButton::North}, {&game::Controls::watchTop}},
        {"P and Esc",
         {Key::P, Key::Escape},
         {},
         {&game::Controls::pause, &game::Controls::pause, &game::Controls::quit,
          &game::Controls::endWatching}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs with one press and with two, so a counter must equal the number of
        // presses in the tick, not merely be set.
        for (const int times : {1, 2}) {
            engine::Input input;
            // A controller is present in every run so that button cases have one to press on; key
            // cases leave it at rest.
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
            // Space is also the swing key, so a case of Space alone must hold swing too. No other
            // case here holds a walking or swinging input.
            game::Controls want{.swing = c.keys == std::vector<Key>{Key::Space}};
            for (Pressed pressed : c.presses) {
                // want.*pressed adds times to the member the pointer names. For example, Esc
                // pressed twice expects pause, quit and endWatching at 2 each.
                want.*pressed += times;
            }
            EXPECT_EQ(withoutInitials(game::ReadControls(input)), want) << times << " presses";

            // The next tick: still held, nothing pressed.
            input.keyPresses = {};
            // Keys stay in keysHeld and buttons stay pressed while only the press counts are
            // cleared. Held actions such as swing may remain, but every counter must fall back to
            // 0.
            input.controllerPresses = {{}};
            EXPECT_EQ(withoutInitials(game::ReadControls(input)), game::Controls{.swing = want.swing})
                << "held on";
        }
    }
    // Each pointer press is counted in click. The pointer held with no presses reads as default
    // Controls, initials included, since nothing is stripped here.
    engine::Input clicked;
    clicked.pointerHeld = true;
    clicked.pointerPresses = 2;
    EXPECT_EQ(game::ReadControls(clicked), game::Controls{.click = 2});
    clicked.pointerPresses = 0;
    EXPECT_EQ(game::ReadControls(clicked), game::Controls{});
}

// Every name a hint gives is a name of inputs that the controls read as that action: on the
// keyboard every key of that name, on a controller at least one input (the D-pad's four buttons
// share a name, its row saying which way). And every input bound has a name.
TEST(ControlsTest, EveryNameOnScreenIsOfAnInputThatWorks) {
    // The actions checked, from walking through to the initials entry's letter moves.
    const Action actions[] = {Action::WalkLeft,   Action::WalkRight,   Action::Swing,
                              Action::Pause,      Action::ShowOverlay, Action::SwitchSound,
                              Action::PlayAgain,  Action::Quit,        Action::WatchBest,
                              Action::EndWatching, Action::WatchTop,   Action::LetterUp,
                              Action::LetterDown, Action::LetterLeft,  Action::LetterRight};
    for (Action action : actions) {
        SCOPED_TRACE(static_cast<int>(action));
        // Every Key slot whose KeyName matches must hold the action by itself, and at least one
        // such key must exist. A name that matches no key fails, and so does a matching key that
        // does not work.
        const auto keyNames = game::BoundNames(action, game::Device::Keyboard);
        for (std::string_view name : keyNames) {
            ASSERT_FALSE(name.empty()) << "a bound key without a name";
            int named = 0;
            for (size_t slot = 0; slot < engine::KeySlots; ++slot) {
                const auto key = static_cast<Key>(slot);
                if (game::KeyName(key) != name) {
                    continue;
                }
                ++named;
                engine::Input input;
                input.keysHeld.set(slot);
                EXPECT_TRUE(game::ActionHeld(input, action)) << name << " is not bound";
            }
            EXPECT_GT(named, 0) << name;
        }
        for (std::string_view name : game::BoundNames(action, game::Device::Controller)) {
            ASSERT_FALSE(name.empty()) << "a bound controller input without a name";
            bool works = false;
            // A controller name works if any button of that name, pressed alone, holds the action.
            // Several D-pad buttons share one name, so one working button is enough.
            for (size_t b = 0; b < engine::ControllerButtonCount; ++b) {
                const auto button = static_cast<ControllerButton>(b);
                works |= game::ButtonName(button) == name &&
                         game::ControllerHolds(controller({button}), action);
            }
            // The stick goes by its X axis's name for both axes. A full push either way, on X or
            // on Y, that holds the action makes that name count.
            for (const int16_t push : {int16_t{-32768}, int16_t{32767}}) {
                works |= game::StickName(ControllerAxis::LeftX) == name &&
                         (game::ControllerHolds(controller({}, push), action) ||
                          game::ControllerHolds(controller({}, 0, push), action));
            }
            EXPECT_TRUE(works) << name << " names nothing bound";
        }
    }
}

// The lines the screens show, as the binding table makes them.
TEST(ControlsTest, TheHintsOnScreenFollowTheBindingTable) {
    // PauseHint(true) is the wording while watching, where Esc and Back stop watching instead of
    // playing on. Each pair compares the built text with the line the screen should show.
    const std::pair<std::string, const char*> cases[] = {
        {game::PauseHint(false),
         "P, Esc or Start, or a click, to play on; M or Back for sound off or on"},
        {game::PauseHint(true),
         "P or Start, or a click, to play on; Esc or Back to stop watching; M for sound off or on"},
        {game::PlayAgainHint(), "Space, Enter or Start to play again, Esc to quit"},
        {game::WatchBestHint(), "R to watch the best game"},
        {game::FirstPlayHint(), "Space, Enter, Start or a click to play, Esc to quit"},
        {game::DeviceList(Action::WalkLeft, game::Device::Controller), "D-pad or left stick"},
        {game::DeviceList(Action::Swing, game::Device::Controller), "A or X"},
        {game::InitialsHint(),
         "Type them, or Up/Down (D-pad or left stick) to change a letter, Left/Right (D-pad or "
         "left stick) to move; Space, Enter or Start to confirm"},
        {game::WatchTopHint(), "W or Y to watch the top game"},
    };
    for (const auto& [made, shown] : cases) {
        EXPECT_EQ(made, shown);
    }
}

// The initials entry's part of a tick: the arrows and the D-pad press, the stick is pushed, the
// letters and digits typed come in the order they were, and Space, Enter or Start confirms.
TEST(ControlsTest, TheInitialsEntryReadsArrowsStickLettersAndConfirm) {
    // The left stick is held fully negative on Y, which reads as pushed up. The D-pad right comes
    // only from the controller's press table.
    engine::Input input;
    input.controllers = {controller({}, 0, -32768)};
    input.controllerPresses = {{}};
    input.controllerPresses[0][static_cast<size_t>(ControllerButton::DpadRight)] = 1;
    // Each key adds a press and is appended to keyOrder; the typed string follows that order.
    for (Key key : {Key::Up, Key::Down, Key::Down, Key::Left, Key::Z, Key::B, Key::Digit7,
                    Key::Enter}) {
        ++input.keyPresses[static_cast<size_t>(key)];
        input.keyOrder.push_back(key);
    }
    // Arrow presses are counted per direction, Down twice. The stick gives a held flag rather than
    // a count. Only letters and digits enter typed, and Enter counts as confirm without being
    // typed.
    const game::InitialsControls want{.up = 1,
                                      .down = 2,
                                      .left = 1,
                                      .right = 1,
                                      .stickUp = true,
                                      .typed = "ZB7",
                                      .confirm = 1};
    EXPECT_EQ(game::ReadControls(input).initials, want);
}

// A key held, let go and held again: the start's wait ends at the first tick it is up, and only
// for that control.
TEST(ControlsTest, AControlHeldThroughAStartCountsFromItsNextPress) {
    // held starts from heldAtStart and is updated by each call, so the ticks only make sense run
    // in this order.
    game::HeldThroughStart held = game::heldAtStart;
    const struct {
        game::Controls tick;
        game::Controls used;
    } ticks[] = {
        {{.walkLeft = true, .swing = true}, {}},
        {{.walkLeft = true}, {}},
        {{.walkLeft = true, .swing = true}, {.swing = true}},
        {{.walkRight = true}, {.walkRight = true}},
        {{.walkLeft = true}, {.walkLeft = true}},
        {{}, {}},
        {{.walkLeft = true, .walkRight = true}, {.walkLeft = true, .walkRight = true}},
    };
    // Tick 0 drops walkLeft and swing, held since the start. Tick 1 lets swing go, which ends its
    // wait. Tick 2's swing is a new press and passes, while walkLeft, never let go, is still
    // dropped. walkLeft is up in tick 3, so it passes from tick 4 on.
    for (size_t t = 0; t < std::size(ticks); ++t) {
        EXPECT_EQ(game::WithoutHeldThroughStart(held, ticks[t].tick), ticks[t].used)
            << "tick " << t;
    }
}

}  // namespace
