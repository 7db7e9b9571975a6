// The game's side of a recording: the soldier's three held actions for a tick from the player's
// controls or from a recording being watched, and each tick that ran, with the kills and blows it brought,
// added to the game's own recording.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/game_loop.h"
#include "game/controls.h"
#include "replay/replay_cursor.h"

namespace game {

class Game;

// A recording being watched, and how far it has come.
struct WatchedReplay {
    explicit WatchedReplay(replay::Replay watched) : recording(std::move(watched)) {}
    WatchedReplay(const WatchedReplay&) = delete;
    WatchedReplay& operator=(const WatchedReplay&) = delete;

    replay::Replay recording;
    replay::Playback playback{recording};
};

// What a tick's recording compares against: the game as it stood before the tick.
struct TickMarks {
    int64_t orcsKilled = 0;
    double playerHealth = 0;
};

TickMarks MarksOf(const Game& game);

// The controls the next tick that runs uses: the player's, whose walking and sword a watched
// recording replaces with its own; nothing once a watched recording has given its last.
std::optional<Controls> NextTickControls(Game& game, const Controls& player);

// Adds a tick that ran, as the held actions it used, to the game's recording, when it has one,
// with each orc it killed and the blow the soldier took in it, and notes the first tick whose art
// differs from the recording's (a saved art file); a tick that ended the game ends the recording
// as a game over.
void RecordTick(Game& game, const Controls& used, const TickMarks& before,
                engine::Tick tick);

// The end of a watched recording that stops before a game over: one line, and the game ends.
void EndWatchedReplay(Game& game);

// Starts a new recording for the game, in place of the one it had, under the identity of the
// rules and the art in use.
void StartRecording(Game& game);

// Ends the game's recording, when it has one and the game is not over already, as stopped there.
void FinishRecording(Game& game);

// The recording's bits for the soldier's held actions (walking left, walking right, the sword), and
// the controls with those three actions taken from the bits and everything else kept.
uint8_t HeldBits(const Controls& controls);
Controls WithHeldBits(Controls controls, uint8_t bits);

}  // namespace game
