// What each game controller reports now: its buttons and axes under SDL's names, the face buttons
// by position (south is A on an Xbox pad and Cross on a PlayStation pad). The engine gives them no
// meaning; the game binds them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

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

// The controllers plugged in now, in the order they were connected; none in a headless run.
std::span<const ControllerState> ConnectedControllers();

// Headless runs and tests set them themselves; a real window's run loop overrides them once per
// frame.
void SetConnectedControllers(std::vector<ControllerState> controllers);

}  // namespace engine
