// Asking the game to stop from outside its window: SIGTERM (a desktop's log-out, a supervisor,
// kill) and SIGINT (Ctrl+C in the terminal it was started from). A signal only raises a flag; the
// run loop reads it as it reads a closing window, and start-up reads it while it waits for the
// art, so the game ends through its usual clean-up rather than in the middle of a frame.
#pragma once

namespace engine {

// Takes SIGTERM and SIGINT over from their default action, and from SDL's own handlers, which
// would turn them into a window close that start-up never looks at. A signal the process was
// started with ignored (SIGINT in a shell's background job, anything under nohup) stays ignored.
// Call before any other engine call.
void CatchStopSignals();

// Whether SIGTERM or SIGINT has arrived since CatchStopSignals.
bool StopRequested();

// For after the clean-up of a stop that a signal asked for: shuts SDL down (sound stops, the
// display gets its mode back) and ends the process by the same signal, with its default action,
// so that the shell or supervisor that sent it sees the game ended by it. Where the platform has
// no such end (Windows), exits with 128 plus the signal's number, as a POSIX shell reports it.
[[noreturn]] void EndByStopSignal();

}  // namespace engine
