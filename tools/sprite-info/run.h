// Carries out one sprite-info command: loads the sprite file and prints or writes what was asked.
#pragma once

#include <cstdio>

#include "common/error.h"
#include "options.h"

namespace spriteinfo {

// Listings go to `out`; files named by the options are written whole. Gives the exit status:
// 0, or StatusLooksWrong when the check finds something that would look wrong in the game.
quell::Result<int> Run(const Options& options, std::FILE* out);

}  // namespace spriteinfo
