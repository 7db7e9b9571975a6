// The run loop's side of the held keys.
#pragma once

namespace engine::detail {

// Sets the held keys the game reads to SDL's keyboard state, after the frame's events have been
// pumped.
void UpdateHeldKeys();

}  // namespace engine::detail
