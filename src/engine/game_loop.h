// The window and the run loop: Update at a fixed 60 ticks per second, Draw for each frame the loop
// shows (none while the window is minimised or hidden, nor while a still picture stays as it is),
// Layout for the logical screen size, which is scaled into the window with letterboxing.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "common/error.h"
#include "engine/frame_rates.h"
#include "engine/image.h"

namespace engine {

inline constexpr int TicksPerSecond = 60;

// What one tick tells the loop: go on; the game stood still (paused, it counts no game time); the
// game is over and the loop stops at once; or the player asked to quit, which ends the run as a
// closed window does.
enum class Tick { GoesOn, StoodStill, GameOver, Quit };

// Why a run ended without an error.
enum class RunEnd { WindowClosed, GameOver };

// What became of the game's window, as the platform reports it. Minimised also covers a window
// hidden another way (a page whose tab went to the background); Restored follows a minimised or a
// maximised window back to its size, or a hidden one back on show. EnteredFullscreen and
// LeftFullscreen follow the player's switch (F11 or Alt+Enter) once it has been made.
enum class WindowChange {
    FocusGained,
    FocusLost,
    Minimised,
    Restored,
    EnteredFullscreen,
    LeftFullscreen
};

// The game object the loop drives.
class Playable {
  public:
    virtual ~Playable() = default;
    virtual quell::Result<Tick> Update() = 0;
    // Draws the game's picture on the logical screen; `rates` are how the loop keeps up, for a game
    // that shows them.
    virtual void Draw(Image& screen, const FrameRates& rates) = 0;
    virtual std::pair<int, int> Layout(int outsideWidth, int outsideHeight) = 0;
    // Told as the frame's events come, before its ticks; a game that does not care ignores it.
    virtual void WindowChanged(WindowChange /*change*/) {}
    // Whether the game's picture stands still (paused, say), rather than moving from frame to
    // frame. The loop then has Draw record each frame on a screen that keeps only a digest of the
    // drawing calls, and draws and shows the frame only when that differs from the picture on
    // show, or the window needs it; in between it shows nothing new and sleeps until an event or a
    // tick is due. Whatever the game draws counts: nothing need tell the loop that it changed.
    virtual bool PictureStandsStill() const { return false; }
};

void SetWindowSize(int width, int height);
void SetWindowTitle(const std::string& title);
// Whether the window opens in fullscreen; a failure to switch is logged and it opens as a window.
void SetWindowFullscreen(bool fullscreen);

// Decides what follows the end of a run (the clean-up and the exit status) and ends the process,
// or returns the exit status for main to return with after its own clean-up.
using RunEnding = int (*)(const quell::Result<RunEnd>& end);

// Opens the window and runs until it is closed or the game is over (which of the two), or until
// the game or the platform fails (that error). The window is closed before it returns. Where the
// platform's loop never returns (a browser's page), the end is handed to `ending` instead, and the
// process ends with the status it returns; without one, a failure's line is logged and the status
// is 1, the game's end 0.
quell::Result<RunEnd> RunGame(Playable& game, RunEnding ending = nullptr);

// How many frames the run loops of this process have shown, for tests that count them.
uint64_t FramesShown();

}  // namespace engine
