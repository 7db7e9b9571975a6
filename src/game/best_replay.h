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

}  // namespace game
