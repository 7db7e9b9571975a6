#include <gtest/gtest.h>

#include "engine/keyboard.h"

namespace {

using engine::Key;

TEST(KeyboardTest, KeysAreHeldUntilReleased) {
    const Key all[] = {Key::Space, Key::Left, Key::Right, Key::A, Key::D};
    engine::ReleaseAllKeys();
    for (Key key : all) {
        engine::SetKeyPressed(key, true);
        for (Key other : all) {
            EXPECT_EQ(engine::IsKeyPressed(other), other == key);
        }
        engine::SetKeyPressed(key, false);
        EXPECT_FALSE(engine::IsKeyPressed(key));
    }
    engine::SetKeyPressed(Key::Left, true);
    engine::SetKeyPressed(Key::D, true);
    engine::ReleaseAllKeys();
    for (Key key : all) {
        EXPECT_FALSE(engine::IsKeyPressed(key));
    }
}

}  // namespace
