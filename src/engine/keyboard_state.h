// The run loop's side of the keyboard.
#pragma once

namespace engine::detail {

// Copies the held keys from SDL's keyboard state (after the frame's events have been pumped).
void ReadKeyboard();

}  // namespace engine::detail
