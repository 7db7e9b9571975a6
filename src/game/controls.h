// The player's controls: which keys (by position) and which game controller inputs walk the
// soldier, swing his sword, pause the game, show the look inside, switch the sound off and on,
// and play again or quit at the end of a game. Keyboard and controllers work together: an action is held while
// any of them holds it.
#pragma once

#include "engine/controller_state.h"

namespace game {

enum class Action {
    WalkLeft,
    WalkRight,
    Swing,
    Pause,
    ShowOverlay,
    SwitchSound,
    PlayAgain,  // on the end screen
    Quit,       // on the end screen
    WatchBest,  // on the end screen, when a best game is kept
};

// Walking is on or off, so a stick walks once it is pushed sideways past this: about a quarter of
// its travel, beyond the drift of a worn stick at rest (XInput's own dead zone is 7849).
inline constexpr int StickDeadZone = 8000;

// Whether the player holds the action now, on the keyboard or on any connected controller.
bool IsActionHeld(Action action);

// The soldier's controls in one tick: what walks him and swings his sword. Pausing and the look
// inside are not his, and stay with the player's hands when a recording moves him.
struct SoldierControls {
    bool walkLeft = false;
    bool walkRight = false;
    bool swing = false;
};

// The soldier's controls as the player holds them now.
SoldierControls HeldSoldierControls();

// Whether this one controller holds the action.
bool ControllerHolds(const engine::ControllerState& controller, Action action);

}  // namespace game
