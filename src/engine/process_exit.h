// The one way the game's process ends before main returns: at the game's end, whose line must stay
// the last, and after a fatal line. It does not close what the game still holds.
#pragma once

namespace engine {

// Ends the process at once with `status`, after stopping the audio thread and flushing standard
// output and error; no destructor runs, so nothing still live can crash or log on the way out.
[[noreturn]] void ExitProcess(int status);

}  // namespace engine
