// The scoreboard a player chose (--scores URL, or scores=URL in settings.ini): an http:// or
// https:// address, nothing else, so that no other kind of URL (a file, another protocol) ever
// reaches the network library from a settings file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

inline constexpr std::string_view scoreboardAddressNeeded =
    "--scores needs the scoreboard's address, starting with http:// or https://";

// The longest address the game takes: well over any real one, and a settings line stays short.
inline constexpr size_t longestScoreboardAddress = 512;

// The address as the requests start it, without a trailing '/': "https://scores.example:8443".
// None for anything but http:// or https:// followed by a host, or for bytes that have no place
// in a URL (blanks, control characters, anything beyond ASCII).
std::optional<std::string> ScoreboardAddress(std::string_view text);

}  // namespace game
