// The player's input: the keyboard by physical key position, the pointer (the primary mouse button
// or a finger on a touch screen) and the game controllers. The engine gives none of it a meaning;
// the game binds it.
//
// Each tick takes the input it acts on (TakeTickInput): what is held now, and how many times each
// control went down since the last tick, even when it is up again already. A key tapped between
// two frames, as key-macro tools, remote desktops and quick fingers send it, is so seen by one
// tick, and two taps between two ticks are two presses.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// A key is named by where it sits on a US keyboard (Key::A is the key left of S wherever the
// layout puts the letter A). The values are the USB keyboard usage numbers, as SDL's scancodes are.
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
inline constexpr std::size_t KeySlots = static_cast<std::size_t>(Key::RightGui) + 1;
inline constexpr std::size_t KeyOrderKept = 32;

// A controller's buttons and axes under SDL's names, the face buttons by position (south is A on
// an Xbox pad and Cross on a PlayStation pad).
enum class ControllerButton {
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};
inline constexpr std::size_t ControllerButtonCount = 15;

enum class ControllerAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr std::size_t ControllerAxisCount = 6;

struct ControllerState {
    std::array<bool, ControllerButtonCount> buttons{};
    // Sticks from -32768 (full left or up) to 32767 (full right or down); triggers from 0 (let
    // go) to 32767.
    std::array<int16_t, ControllerAxisCount> axes{};

    bool Pressed(ControllerButton button) const {
        return buttons[static_cast<std::size_t>(button)];
    }
    int16_t Axis(ControllerAxis axis) const { return axes[static_cast<std::size_t>(axis)]; }
    void Press(ControllerButton button, bool pressed = true) {
        buttons[static_cast<std::size_t>(button)] = pressed;
    }
    void Move(ControllerAxis axis, int16_t value) { axes[static_cast<std::size_t>(axis)] = value; }
};

// How many times each button of a controller went down since the last tick.
using ButtonPresses = std::array<int, ControllerButtonCount>;

// What one tick acts on: what is held as the tick takes its input, and how many times each key,
// the pointer and each controller button went down since the previous tick took its input.
struct Input {
    std::bitset<KeySlots> keysHeld;
    std::array<int, KeySlots> keyPresses{};
    // The keys that went down since the previous tick, in the order they did (at most
    // KeyOrderKept): typed text keeps its order within one tick.
    std::vector<Key> keyOrder;
    bool pointerHeld = false;
    int pointerPresses = 0;
    std::vector<ControllerState> controllers;      // held, in the order they were connected
    std::vector<ButtonPresses> controllerPresses;  // by the index in `controllers`

    bool KeyHeld(Key key) const {
        const auto index = static_cast<std::size_t>(key);
        return index < keysHeld.size() && keysHeld[index];
    }
    int KeyPresses(Key key) const {
        const auto index = static_cast<std::size_t>(key);
        return index < keyPresses.size() ? keyPresses[index] : 0;
    }
    int ButtonPressesOf(std::size_t controller, ControllerButton button) const {
        return controller < controllerPresses.size()
                   ? controllerPresses[controller][static_cast<std::size_t>(button)]
                   : 0;
    }
};

// The input for the tick about to run; its presses are then forgotten, so the next tick sees only
// the presses that come after it.
Input TakeTickInput();

// What is held now, without the presses that are waiting for a tick.
bool IsKeyPressed(Key key);
bool IsPointerPressed();
// The controllers plugged in now, in the order they were connected; none in a headless run.
std::span<const ControllerState> ConnectedControllers();

// The run loop's own tests and headless runs hold the input themselves; a real window's run loop
// overrides it once per frame. Something held that was not held before counts as one press, as
// its event would.
void SetKeyPressed(Key key, bool pressed);
void SetPointerPressed(bool pressed);
void SetConnectedControllers(std::vector<ControllerState> controllers);
// Every key up, and no key press waiting for a tick: a fresh keyboard.
void ReleaseAllKeys();

}  // namespace engine
