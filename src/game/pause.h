// The player's pause. P, Esc or a controller's Start pause and play on; while paused a click or a
// tap on the scene plays on too. The window pauses the game when it is minimised or loses the
// keyboard focus it had (a page: when hidden or when it loses the focus), but never plays on by
// itself: the player decides when play goes on. While paused no tick moves the game: every timer,
// the spawn schedule and the animations stand still, and the music and effects are held where
// they are.
#pragma once

#include "engine/game_loop.h"
#include "engine/image.h"

namespace game {

class Game;

// What the window's changes since the last tick ask of the pause. Only where they end counts: a
// browser's window is hidden and shown again, and gains the focus twice, while it opens.
struct WindowPause {
    bool focusLost = false;
    bool hidden = false;
};

struct Controls;

// The pause's part of a tick, before anything moves: a press of P, Esc or Start pauses or plays
// on, a click plays on. True when the game stands still in the tick.
bool UpdatePause(Game& game, const Controls& controls);

// What the window's changes do: losing the focus or being minimised (or hidden) pauses at the next
// tick, unless the window has the focus or is shown again by then; nothing plays on.
void PauseOnWindowChange(Game& game, engine::WindowChange change);

void PauseGame(Game& game);
void PlayOn(Game& game);

// What a paused game shows over its scene: a dark veil, "Paused" in large letters and the
// controls that play on, in the game's own font; while a recording is watched, also those that
// stop the watching.
void DrawPauseVeil(engine::Image& screen, bool watching);

}  // namespace game
