// The player's controls: which keys (by position) and which game controller inputs walk the
// soldier, swing his sword, pause the game, show the look inside, switch the sound off and on,
// and play again, watch the best game or quit at the end of a game. Keyboard and controllers work
// together: an action is held while any of them holds it. A tick reads them once, as one plain
// record (Controls), and everything the player steers acts on that record alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"

namespace game {

enum class Action {
    WalkLeft,
    WalkRight,
    Swing,
    Pause,
    ShowOverlay,
    SwitchSound,
    PlayAgain,    // on the end screen
    Quit,         // on the end screen
    WatchBest,    // on the end screen, when a best game is kept
    EndWatching,  // while a recording is watched
    WatchTop,     // on the end screen, when a scoreboard's table is shown
    // The initials for the scoreboard (initials_entry.h).
    LetterUp,
    LetterDown,
    LetterLeft,
    LetterRight,
};

// Where an input comes from, for the names the screens give the player.
enum class Device { Keyboard, Controller };

// Walking is on or off, so a stick walks once it is pushed sideways past this: about a quarter of
// its travel, beyond the drift of a worn stick at rest (XInput's own dead zone is 7849).
inline constexpr int StickDeadZone = 8000;

// The initials entry's part of a tick: presses of up, down, left and right, the sticks pushed
// that way (the entry counts a push once), the letters and digits typed, in the order they were,
// and the presses that confirm.
struct InitialsControls {
    int up = 0, down = 0, left = 0, right = 0;
    bool stickUp = false, stickDown = false, stickLeft = false, stickRight = false;
    std::string typed;
    int confirm = 0;

    bool operator==(const InitialsControls&) const = default;
};

// What the player does in one tick.
struct Controls {
    // Held in the tick: held now, or pressed since the last tick even if let go already.
    bool walkLeft = false;
    bool walkRight = false;
    bool swing = false;
    // Pressed in the tick: how many times since the last tick, however long each press is held.
    int pause = 0;      // P, Esc or a controller's Start
    int overlay = 0;    // F3
    int click = 0;      // a click or a tap on the scene
    int sound = 0;      // M or a controller's Back
    int playAgain = 0;  // Space, Enter or Start, on the end screen
    int quit = 0;       // Esc, on the end screen
    int watchBest = 0;  // R, on the end screen
    int endWatching = 0;  // Esc or a controller's Back, while a recording is watched
    int watchTop = 0;     // W or a controller's Y, on the end screen with a scoreboard
    InitialsControls initials;

    bool operator==(const Controls&) const = default;
};

// The tick's controls from the tick's input.
Controls ReadControls(const engine::Input& input);

// The letters (A-Z) and digits typed since the last tick, in the order they were (typed_letters.cpp).
std::string TypedLetters(const engine::Input& input);

// Whether the input holds the action, on the keyboard or on any connected controller, or pressed
// it since the last tick.
bool ActionHeld(const engine::Input& input, Action action);

// How many times the action was pressed since the last tick, on the keyboard and on every
// connected controller together.
int ActionPresses(const engine::Input& input, Action action);

// Whether this one controller holds the action.
bool ControllerHolds(const engine::ControllerState& controller, Action action);

// The names the player reads for the inputs of `device` bound to the action, in the table's order,
// each name once ("Enter" stands for both Enter keys): every hint on screen is made of these.
std::vector<std::string_view> BoundNames(Action action, Device device);

// A key's name as its keycap shows it ("Esc", "Space", "A"); a controller button's as an Xbox pad
// labels it ("A", "Start", "D-pad"); a stick's as "left stick" or "right stick"
// (control_names.cpp).
std::string_view KeyName(engine::Key key);
std::string_view ButtonName(engine::ControllerButton button);
std::string_view StickName(engine::ControllerAxis axis);

// The soldier's held controls at a start the player asked for (the first screen's, a play again):
// each counts from its first press after the start, so that a key held to start does nothing in
// the new game until it is let go and pressed again.
struct HeldThroughStart {
    bool walkLeft = false;
    bool walkRight = false;
    bool swing = false;
};

// Every soldier control waits for its release.
inline constexpr HeldThroughStart heldAtStart{.walkLeft = true, .walkRight = true, .swing = true};

// The controls without those still held through the start; one let go in this tick counts from
// its next press.
Controls WithoutHeldThroughStart(HeldThroughStart& held, Controls controls);

}  // namespace game
