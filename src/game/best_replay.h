// The best game's recording kept beside the player's settings (best.replay): a finished game
// replaces it only when it beats it, and it is written whole or not at all.
#pragma once

#include <string>

#include "common/error.h"
#include "replay/replay_file.h"

namespace game {

inline constexpr const char* bestReplayName = "best.replay";

// Whether a game with `challenger` beats one with `best`: more orcs killed, or as many in a longer
// game.
bool BeatsBest(const replay::Outcome& challenger, const replay::Outcome& best);

// Writes `finished` to `path` when no usable recording is there or when it beats the one there;
// true when it did. A recording there that cannot be read counts as none (the reason is logged).
quell::Result<bool> KeepIfBest(const std::string& path, const replay::Replay& finished);

class Game;

// Where the best game's recording is kept: beside settings.ini; empty when settings are kept
// nowhere.
std::string BestReplayPath(const Game& game);

// With --play-again: the game's recording, when it beats the best, becomes the best. A failure is
// logged; the game goes on.
void KeepBestReplay(Game& game);

// Whether a best game's recording is there to watch.
bool BestReplayKept(const Game& game);

// Starts the best game's recording in place of a new game; a recording that cannot be read is
// logged, and a new game starts instead.
void WatchBestGame(Game& game);

}  // namespace game
