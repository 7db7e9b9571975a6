// The letter and digit keys as text, for the initials entry: every one of them types, so they
// are no part of the table of bindings (controls.cpp).
#include "game/controls.h"

namespace game {

using engine::Key;

std::string TypedLetters(const engine::Input& input) {
    std::string typed;
    for (Key key : input.keyOrder) {
        if (key >= Key::A && key <= Key::Z) {
            typed += static_cast<char>('A' + (static_cast<int>(key) - static_cast<int>(Key::A)));
        } else if (key >= Key::Digit1 && key <= Key::Digit0) {
            typed += "1234567890"[static_cast<int>(key) - static_cast<int>(Key::Digit1)];
        }
    }
    return typed;
}

}  // namespace game
