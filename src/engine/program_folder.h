// The folder the running program lies in, as the system knows it (links followed), whatever
// folder the program was started from and however it was reached.
#pragma once

#include <string>

namespace engine {

// The folder's path, ending in the platform's separator, in the encoding the game's file calls
// take (on Windows the ANSI code page, as the command line's paths are); empty when the system
// cannot say or the path cannot be written so.
std::string ProgramFolder();

}  // namespace engine
