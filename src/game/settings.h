// What the game remembers between runs: the best score, whether the sound is off, whether the
// window was left in fullscreen, the scoreboard the player chose and the last initials entered, as "key=value" lines in settings.ini in the player's own folder
// for the game. A damaged file never stops the game: what cannot be read falls back to its default
// and one line names the file; the file is replaced only when there is something new to keep.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/asset_file.h"
#include "common/error.h"

namespace game {

struct Settings {
    int64_t best = 0;  // the most orcs killed in one game
    bool muted = false;
    bool fullscreen = false;
    // The scoreboard's address (scoreboard_address.h); empty: no scoreboard, no network at all.
    std::string scores;
    // The initials last entered for the scoreboard; empty before the first.
    std::string initials;
};

inline constexpr const char* settingsFileName = "settings.ini";
// A best beyond this is not one a player made: the file is damaged.
inline constexpr int64_t largestBest = 1'000'000'000;
// A few short lines; a larger file is not the game's.
inline constexpr quell::FileCap settingsFileCap{4096, "a settings file"};

// The settings a text gives, defaults for what it does not give well, and what was wrong with it
// (empty when nothing was).
struct ParsedSettings {
    Settings settings;
    std::string fault;
};
ParsedSettings ParseSettings(std::string_view text);

// The file's text for the settings, one "key=value" line each.
std::string FormatSettings(const Settings& settings);

// The settings of this run and where they are kept.
struct SettingsStore {
    std::string path;  // empty when there is no folder to keep them in: this run only
    Settings settings;
    bool saveFailed = false;  // a failed save is logged once a run
};

// Reads the settings from the folder SDL gave (or why it gave none), logging one line naming the
// file or the folder when something is wrong.
SettingsStore OpenSettings(const quell::Result<std::string>& folder);

// Writes the settings through a temporary file and a rename; a failure is logged (once a run) and
// the settings stay for this run.
void SaveSettings(SettingsStore& store);

}  // namespace game
