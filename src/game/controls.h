// The player's controls: which keys (by position) and which game controller inputs walk the
// soldier, swing his sword, pause the game and show the look inside. Keyboard and controllers work together: an action is held while
// any of them holds it.
#pragma once

#include "engine/controller_state.h"

namespace game {

enum class Action { WalkLeft, WalkRight, Swing, Pause, ShowOverlay };

// Walking is on or off, so a stick walks once it is pushed sideways past this: about a quarter of
// its travel, beyond the drift of a worn stick at rest (XInput's own dead zone is 7849).
inline constexpr int StickDeadZone = 8000;

// Whether the player holds the action now, on the keyboard or on any connected controller.
bool IsActionHeld(Action action);

// Whether this one controller holds the action.
bool ControllerHolds(const engine::ControllerState& controller, Action action);

}  // namespace game
