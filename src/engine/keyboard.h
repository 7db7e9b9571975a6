// Whether a key is held down now, by physical key position: a key is named by where it sits on a
// US keyboard (Key::A is the key left of S wherever the layout puts the letter A). The engine
// gives keys no meaning; the game binds them. The values are the USB keyboard usage numbers, as
// SDL's scancodes are.
#pragma once

namespace engine {

// clang-format off
enum class Key {
    A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit1 = 30, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    Enter = 40, Escape, Backspace, Tab, Space, Minus, Equals, LeftBracket, RightBracket, Backslash,
    Semicolon = 51, Apostrophe, Grave, Comma, Period, Slash, CapsLock,
    F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    PrintScreen = 70, ScrollLock, Pause, Insert, Home, PageUp, Delete, End, PageDown,
    Right = 79, Left, Down, Up,
    KeypadEnter = 88,
    LeftControl = 224, LeftShift, LeftAlt, LeftGui, RightControl, RightShift, RightAlt, RightGui,
};
// clang-format on

bool IsKeyPressed(Key key);

// Headless runs and tests set the held keys themselves; a real window's keyboard overrides them
// once per frame.
void SetKeyPressed(Key key, bool pressed);
void ReleaseAllKeys();

}  // namespace engine
