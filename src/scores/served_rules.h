// Which game this server plays replays of: a replay recorded under other rules or other art would
// be played wrongly, so it is refused before it is played. Also the digest that tells one game's
// input from another's.
#pragma once

#include <optional>
#include <string>

#include "common/error.h"
#include "replay/replay_file.h"

namespace scores {

struct ServedRules {
    std::string version;  // the game's version, as `quellbrook --version` prints it
};

// The rules of the game built into this server, with the art in the working folder.
quell::Result<ServedRules> RulesServed();

// Why `recording` is not a game of these rules, in words; nothing when it is.
std::optional<std::string> RefusalOf(const replay::Replay& recording, const ServedRules& rules);

// A digest (SHA-256, hexadecimal) of the rules and the input of a recording: two recordings with
// the same digest are the same game.
std::string InputDigest(const replay::Replay& recording, const ServedRules& rules);

}  // namespace scores
