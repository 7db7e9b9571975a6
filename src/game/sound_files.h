// The game's sounds, one row each: the file in assets/, what its failure lines call its player, its
// volume and whether it loops. Start-up opens them in this order, the music first so that it plays
// while the rest of start-up runs. The tests check the scripts' list of assets, the man page and
// the copyright file against this table. Plain data without SDL.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace game {

struct SoundAsset {
    std::string_view file;        // in assets/
    std::string_view playerName;  // "Failed to create <playerName>: ..." when it cannot be made
    double volume = 1;
    bool loops = false;
};

// In the order of soundFiles.
enum Sound : size_t { SoundMusic, SoundAttack, SoundOrcHit, SoundOrcDie };

inline constexpr std::array<SoundAsset, 4> soundFiles = {{
    {"soundtrack.mp3", "music player", 0.3, true},
    {"attack.mp3", "attack sound player", 0.5, false},
    {"orc_hit.mp3", "orc hit sound player", 0.4, false},
    {"orc_die.mp3", "orc die sound player", 0.4, false},
}};
static_assert(soundFiles.size() == SoundOrcDie + 1);

}  // namespace game
