// The player's initials for the scoreboard, entered arcade-style: three letters, the current one
// changed up or down through A-Z and 0-9 and moved between with left and right; a typed letter or
// digit takes the current place and moves on; Enter, Space or Start confirms.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game {

struct InitialsControls;

inline constexpr size_t initialsLength = 3;
// What the server takes, in the order up walks through it.
inline constexpr std::string_view initialsAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

struct InitialsEntry {
    std::array<char, initialsLength> letters{'A', 'A', 'A'};
    size_t place = 0;  // the letter being changed
    bool confirmed = false;
    // The stick's pushes as the last tick saw them: a push counts once, when it begins.
    bool stickUp = false, stickDown = false, stickLeft = false, stickRight = false;
};

// 1 to 3 letters of A-Z and 0-9: initials the scoreboard takes.
bool InitialsAreValid(std::string_view text);

// An entry that starts from the last initials (padded with 'A'), or from "AAA".
InitialsEntry StartInitials(std::string_view last);

// One tick of the entry.
void UpdateInitials(InitialsEntry& entry, const InitialsControls& controls);

std::string InitialsText(const InitialsEntry& entry);

}  // namespace game
