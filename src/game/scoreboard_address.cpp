#include "game/scoreboard_address.h"

#include <algorithm>

namespace game {

std::optional<std::string> ScoreboardAddress(std::string_view text) {
    const bool printable = std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte < 0x7f;
    });
    if (!printable || text.size() > longestScoreboardAddress) {
        return std::nullopt;
    }
    std::string_view rest;
    if (text.starts_with("http://")) {
        rest = text.substr(7);
    } else if (text.starts_with("https://")) {
        rest = text.substr(8);
    } else {
        return std::nullopt;
    }
    if (rest.empty() || rest.front() == '/') {
        return std::nullopt;  // no host
    }
    while (text.ends_with('/')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

}  // namespace game
