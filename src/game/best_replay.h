// The best game's recording kept beside the player's settings (best.replay): the game of the best
// score, so that the best on the end screen and the game R plays are always the same game. A
// finished game replaces it only when it is that game, and it is written whole or not at all. A
// recording that cannot be watched (lost, damaged, of a best score it does not hold, or played
// under other rules or art) is said on the end screen, and kept on disk until a better game
// replaces it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/error.h"
#include "replay/replay_file.h"

namespace game {

inline constexpr const char* bestReplayName = "best.replay";

// Whether a game with `challenger` beats one with `best`: more orcs killed, or as many in a longer
// game.
bool BeatsBest(const replay::Outcome& challenger, const replay::Outcome& best);

// Writes `finished` to `path` when it is the game of the best score `bestScore` (its kills reach
// it) and the recording there is not one as good: of fewer kills, of as many in a shorter game of
// the same rules and art, or none that can be read (the reason is logged); true when it did. A
// recording of other rules or art is replaced only by a game of more kills.
quell::Result<bool> KeepIfBest(const std::string& path, const replay::Replay& finished,
                               int64_t bestScore);

class Game;

// Where the best game's recording is kept: beside settings.ini; empty when settings are kept
// nowhere.
std::string BestReplayPath(const Game& game);

// With --play-again: the game's recording, when it beats the best, becomes the best. A failure is
// logged; the game goes on.
void KeepBestReplay(Game& game);

// What the end screen can do with the best game's recording.
enum class BestGame {
    None,          // no best yet, or settings kept nowhere
    Watchable,     // R watches it
    Lost,          // missing, damaged, or not the game of the best score
    EarlierRules,  // played under earlier rules (or before recordings named their rules)
    OtherRules,    // played under later rules than this game's
    OtherArt,      // played with other art, or its art changed while it was played
};

// The state of the best game's recording beside the best score.
BestGame BestGameOf(const Game& game);

// What the end screen says of a best game that cannot be watched; empty for None and Watchable.
std::string_view BestGameNote(BestGame best);

// Starts the best game's recording in place of a new game; a recording that cannot be read or is
// of other rules or art is logged, and a new game starts instead.
void WatchBestGame(Game& game);

}  // namespace game
