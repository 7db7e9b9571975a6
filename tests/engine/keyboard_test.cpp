/*
 * Checks the engine's process-wide input state and what a tick takes from it. A key set pressed
 * stays held until it is set released or every key is released at once. TakeTickInput reports what
 * is held, plus how many presses of keys, the pointer and controller buttons came since the
 * previous take. Because the state outlives each test, every test first clears it, and the second
 * test also clears the pointer and controllers at its end.
 */
#include <gtest/gtest.h>

#include "engine/input.h"

namespace {

using engine::Key;

TEST(KeyboardTest, KeysAreHeldUntilReleased) {
    // From each group of the set, its ends included.
    const Key some[] = {Key::A,           Key::D,           Key::P,       Key::Z,     Key::Digit1,
                        Key::Digit0,      Key::Enter,       Key::Escape,  Key::Space, Key::F1,
                        Key::F11,         Key::F12,         Key::Left,    Key::Right, Key::Up,
                        Key::KeypadEnter, Key::LeftControl, Key::RightGui};
    // Clears keys left held by earlier tests, which would otherwise fail the check that only one
    // key reads held.
    engine::ReleaseAllKeys();
    for (Key key : some) {
        engine::SetKeyPressed(key, true);
        for (Key other : some) {
            // Exactly one sampled key reads held in each round, so two keys that shared state
            // would show here.
            EXPECT_EQ(engine::IsKeyPressed(other), other == key);
        }
        engine::SetKeyPressed(key, false);
        EXPECT_FALSE(engine::IsKeyPressed(key));
    }
    engine::SetKeyPressed(Key::Left, true);
    engine::SetKeyPressed(Key::RightGui, true);
    // One key from each end of the list is held, and the single release must clear both.
    engine::ReleaseAllKeys();
    for (Key key : some) {
        EXPECT_FALSE(engine::IsKeyPressed(key));
    }
}

// What a tick takes: each press since the last tick, two presses as two, beside what is held; a
// control held on presses nothing more.
TEST(KeyboardTest, EachPressBetweenTwoTicksCounts) {
    engine::ReleaseAllKeys();
    engine::SetPointerPressed(false);
    engine::ControllerState up, start;
    start.Press(engine::ControllerButton::Start);
    // A first take drops any presses left over from earlier, so the take checked below counts only
    // the loop's steps.
    engine::SetConnectedControllers({up});
    (void)engine::TakeTickInput();

    // Down, up, down makes two presses that end held, so the take should count 2 and report held
    // for each input.
    for (const bool down : {true, false, true}) {
        engine::SetKeyPressed(Key::M, down);
        engine::SetPointerPressed(down);
        // The whole connected set is replaced each step: `start` has Start pressed and `up` has
        // nothing pressed.
        engine::SetConnectedControllers({down ? start : up});
    }
    engine::Input input = engine::TakeTickInput();
    EXPECT_EQ(input.KeyPresses(Key::M), 2);
    EXPECT_TRUE(input.KeyHeld(Key::M));
    EXPECT_EQ(input.pointerPresses, 2);
    EXPECT_TRUE(input.pointerHeld);
    EXPECT_EQ(input.ButtonPressesOf(0, engine::ControllerButton::Start), 2);
    EXPECT_EQ(input.KeyPresses(Key::P), 0);

    // Nothing has changed since the last take, so everything is still held with zero new presses.
    input = engine::TakeTickInput();
    EXPECT_EQ(input.KeyPresses(Key::M), 0) << "held on";
    EXPECT_TRUE(input.KeyHeld(Key::M));
    EXPECT_EQ(input.pointerPresses, 0);
    EXPECT_EQ(input.ButtonPressesOf(0, engine::ControllerButton::Start), 0);
    ASSERT_EQ(input.controllers.size(), 1u);
    EXPECT_TRUE(input.controllers[0].Pressed(engine::ControllerButton::Start));

    // Leaves the global state empty for whichever test runs next.
    engine::ReleaseAllKeys();
    engine::SetPointerPressed(false);
    engine::SetConnectedControllers({});
}

}  // namespace
