// Whether the player presses on the window now: the primary mouse button, or a finger on a touch
// screen (SDL reports a touch as that button). The engine gives it no meaning; the game decides
// what a press does.
#pragma once

namespace engine {

bool IsPointerPressed();

// Headless runs and tests set it themselves; a real window's mouse overrides it once per frame.
void SetPointerPressed(bool pressed);

namespace detail {

// Sets the pressed state the game reads to SDL's mouse state, after the frame's events have been
// pumped.
void UpdatePointer();

}  // namespace detail
}  // namespace engine
