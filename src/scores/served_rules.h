// Which game this server plays replays of: its rules number and the digest of its art. A replay
// recorded under other rules or other art would be played wrongly, so it is refused before it is
// played. Also the digest that tells one game's input from another's.
#pragma once

#include <optional>
#include <string>

#include "common/error.h"
#include "replay/replay_file.h"

namespace scores {

struct ServedRules {
    replay::Identity identity;
};

// The rules of the game built into this server, with the art in the working folder.
quell::Result<ServedRules> RulesServed();

// The art digest as the API gives it: 16 hexadecimal digits.
std::string ArtText(const ServedRules& rules);

// Why `recording` is not a game of these rules, in words; nothing when it is. A recording that
// names no rules (format 1) is refused: nothing says which game it is.
std::optional<std::string> RefusalOf(const replay::Replay& recording, const ServedRules& rules);

// A digest (SHA-256, hexadecimal) of the rules and the input of a recording: two recordings with
// the same digest are the same game.
std::string InputDigest(const replay::Replay& recording, const ServedRules& rules);

}  // namespace scores
