// The generator's top level: which files it writes, under which names, and the pictures it makes
// for people who work on the art.
#pragma once

#include <string>

#include "common/error.h"
#include "synth.h"

namespace assetgen {

// Soldier.aseprite, Orc.aseprite and background.png: everything made without outside tools.
quell::Status WriteImageAssets(const std::string& directory);

// Peak levels, linear: the music a little under the effects, and both clear of -1 dBFS so that
// the MP3 encoding cannot push them over it.
inline constexpr double MusicPeak = 0.63;   // -4 dBFS
inline constexpr double EffectPeak = 0.79;  // -2 dBFS

// The four sounds, at their final levels, before encoding.
struct SoundAssets {
    Stereo music;
    Stereo attack;
    Stereo orcHit;
    Stereo orcDie;
};
SoundAssets RenderSoundAssets();

// soundtrack.mp3, attack.mp3, orc_hit.mp3 and orc_die.mp3, encoded by running `lame`.
quell::Status WriteSoundAssets(const std::string& directory);

quell::Status WriteAllAssets(const std::string& directory);

// The background with a soldier and an orc drawn at ten-fold size where the game first puts them.
quell::Status WritePreview(const std::string& path);

// soldier_sheet.png and orc_sheet.png: every frame of each character, one row per animation.
quell::Status WriteContactSheets(const std::string& directory);

}  // namespace assetgen
