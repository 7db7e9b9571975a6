// Start-up of a game: sound, the background, the soldier's sprite file and his animation ranges,
// the start values of every field and the first orc. Asset paths are relative to the working
// directory ("assets/..."). The window and the run loop are left to the caller.
#pragma once

#include <memory>

#include "common/error.h"
#include "game/game.h"

namespace game {

inline constexpr const char* windowTitle = "Quellbrook - Aseprite Loading";
inline constexpr const char* backgroundPath = "assets/background.png";
inline constexpr const char* soldierSpritePath = "assets/Soldier.aseprite";

// A game ready for its first tick, after logging the five animation lines and the sprite line.
// On failure the error's text is the whole line to log before exiting with status 1, unless a
// stop was asked for (engine::StopRequested) while it waited for the art.
// Silent leaves the sound out altogether (no audio output, no sound file), for a game played with
// no one to hear it; every rule of the game is the same.
enum class StartSound { Play, Silent };
quell::Result<std::unique_ptr<Game>> StartUp(StartSound sound = StartSound::Play);

// A new game in the same window, from the start values, with the art already read (or as the
// watch last read it): nothing is logged but a first orc that cannot be made, as for a spawn.
void StartNewGame(Game& game);

// Sets the soldier's five animation ranges from the tags of his sprite file, or their fallbacks,
// and logs one line for each, as start-up does.
void lookUpAnimationRanges(Game& game);

// The start-up line that reports the soldier file's canvas, frames and colour depth.
void logLoadedSoldierFile(const Game& game);

}  // namespace game
