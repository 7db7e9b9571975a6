#include "engine/pointer.h"

#include <SDL.h>

#include <atomic>

namespace engine {
namespace {

std::atomic<bool> pressed{false};

}  // namespace

bool IsPointerPressed() {
    return pressed.load(std::memory_order_relaxed);
}

void SetPointerPressed(bool isPressed) {
    pressed.store(isPressed, std::memory_order_relaxed);
}

namespace detail {

void UpdatePointer() {
    // SDL tracks the buttons only while the pointer is over one of our windows.
    SetPointerPressed((SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0);
}

}  // namespace detail
}  // namespace engine
