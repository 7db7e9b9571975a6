// Where the game reads its own files (assets/...) from: the folder the program lies in when
// assets/ lies beside it, as every release lays it out (the Windows zip and installer; the Linux
// tarball and installs through a link beside the program), so that no launcher needs to change
// the working folder and a path typed on the command line keeps meaning what the player typed.
// Otherwise, as in the build tree, in the tests and the tools, the working folder.
#pragma once

#include <string>
#include <string_view>

namespace game {

// Picks the data folder once, before start-up: `programFolder` (ending in a separator) when it
// holds assets/, else the working folder.
void FindDataFolder(const std::string& programFolder);

// `relative` ("assets/Orc.aseprite") under the data folder; unchanged in the working folder, so
// that what the game says of its files reads as it always did there.
std::string AssetPath(std::string_view relative);

}  // namespace game
