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
    engine::ReleaseAllKeys();
    for (Key key : some) {
        engine::SetKeyPressed(key, true);
        for (Key other : some) {
            EXPECT_EQ(engine::IsKeyPressed(other), other == key);
        }
        engine::SetKeyPressed(key, false);
        EXPECT_FALSE(engine::IsKeyPressed(key));
    }
    engine::SetKeyPressed(Key::Left, true);
    engine::SetKeyPressed(Key::RightGui, true);
    engine::ReleaseAllKeys();
    for (Key key : some) {
        EXPECT_FALSE(engine::IsKeyPressed(key));
    }
}

}  // namespace
