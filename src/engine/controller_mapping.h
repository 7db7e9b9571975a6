// What a game controller's inputs mean to the game: the d-pad or the left stick walks, the south
// and west face buttons (by position, whatever their labels) swing the sword. No SDL here: the
// controllers' reader fills the record from SDL's game controller state.
#pragma once

#include <cstdint>

#include "engine/keyboard_state.h"

namespace engine::detail {

// The inputs of one controller that the game uses, as SDL reports them.
struct ControllerInputs {
    bool dpadLeft = false, dpadRight = false;
    int16_t leftStickX = 0;  // -32768 (full left) to 32767 (full right)
    bool south = false, west = false;
};

// Walking is on or off, so the stick walks once it is pushed sideways past this: about a quarter of
// its travel, beyond the drift of a worn stick at rest (XInput's own dead zone is 7849).
inline constexpr int16_t StickDeadZone = 8000;

// The keys the controller holds: Left or Right to walk, Space to swing.
HeldKeys KeysHeldBy(const ControllerInputs& inputs);

}  // namespace engine::detail
