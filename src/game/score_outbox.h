// The games that did not reach the scoreboard (no network, the server down or busy), kept in the
// "outbox" folder beside settings.ini until the server takes or refuses them, so that none is
// lost: each as its recording (NAME.replay, the bytes the game would have sent) and a note of
// its game's ID and initials (NAME.ini). A game is put there before it is sent and taken out when
// the server has answered for good.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/error.h"

namespace game {

inline constexpr const char* outboxFolderName = "outbox";
// More kept games than this are left for later runs: one run never sends a flood.
inline constexpr size_t outboxSentAtOnce = 20;

struct KeptGame {
    std::string name;      // "game-1766025060123-0": the files' name without their ending
    std::string gameId;    // the ID the scoreboard gave the game; empty when none came
    std::string initials;  // empty: the player's last initials
    std::vector<uint8_t> replay;
};

// The outbox beside settings.ini; empty when the settings are kept nowhere.
std::string OutboxFolder(const std::string& settingsPath);

// Keeps a new game (its name is chosen here, and set in `game`): its recording first, then its
// note, each written whole or not at all.
quell::Status KeepGame(const std::string& folder, KeptGame& game);

// Writes the game's note again (a new ID, the initials entered).
quell::Status NoteKeptGame(const std::string& folder, const KeptGame& game);

// The kept games, oldest first, at most outboxSentAtOnce; a file that cannot be read is named in
// `faults` and left where it is.
std::vector<KeptGame> ReadOutbox(const std::string& folder, std::vector<std::string>& faults);

// Takes the game out of the outbox.
void ForgetKeptGame(const std::string& folder, const std::string& name);

}  // namespace game
