// Game IDs: 128 random bits from the system's generator, as 32 hexadecimal digits, so that nobody
// guesses another player's game.
#pragma once

#include <string>

namespace scores {

std::string NewGameId();

// Whether `text` has the form of a game ID (it may still be unknown).
bool LooksLikeGameId(const std::string& text);

}  // namespace scores
