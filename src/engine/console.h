// The console window of the Windows build. The game is a console program, so that its log has
// somewhere to go when it is started from a console; started from Explorer, Windows gives it a
// console window of its own, which would only stand empty beside the game's window.
#pragma once

namespace engine {

#ifdef _WIN32
// Frees the console when it belongs to this process alone; a console the player started the game
// from is shared with their shell, and keeps showing the log. Call first thing in main. True when
// it freed one: the game was started from the desktop (a double-click, a shortcut), not typed.
bool DetachOwnConsole();
#else
inline bool DetachOwnConsole() {
    return false;
}
#endif

}  // namespace engine
