// The held keys as the game sees them: set by tests, or set by the run loop once per frame from
// SDL's keyboard state, by scancode, so that the keys keep their places on any layout.
#include "engine/keyboard.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstddef>

#include "engine/keyboard_state.h"

namespace engine {
namespace {

// Key's values are SDL's scancodes: the held state is indexed by either.
static_assert(static_cast<int>(Key::A) == SDL_SCANCODE_A);
static_assert(static_cast<int>(Key::Z) == SDL_SCANCODE_Z);
static_assert(static_cast<int>(Key::Digit1) == SDL_SCANCODE_1);
static_assert(static_cast<int>(Key::Digit0) == SDL_SCANCODE_0);
static_assert(static_cast<int>(Key::Enter) == SDL_SCANCODE_RETURN);
static_assert(static_cast<int>(Key::Space) == SDL_SCANCODE_SPACE);
static_assert(static_cast<int>(Key::Backslash) == SDL_SCANCODE_BACKSLASH);
static_assert(static_cast<int>(Key::Semicolon) == SDL_SCANCODE_SEMICOLON);
static_assert(static_cast<int>(Key::CapsLock) == SDL_SCANCODE_CAPSLOCK);
static_assert(static_cast<int>(Key::F1) == SDL_SCANCODE_F1);
static_assert(static_cast<int>(Key::F12) == SDL_SCANCODE_F12);
static_assert(static_cast<int>(Key::PageDown) == SDL_SCANCODE_PAGEDOWN);
static_assert(static_cast<int>(Key::Right) == SDL_SCANCODE_RIGHT);
static_assert(static_cast<int>(Key::Up) == SDL_SCANCODE_UP);
static_assert(static_cast<int>(Key::KeypadEnter) == SDL_SCANCODE_KP_ENTER);
static_assert(static_cast<int>(Key::LeftControl) == SDL_SCANCODE_LCTRL);
static_assert(static_cast<int>(Key::RightGui) == SDL_SCANCODE_RGUI);

constexpr size_t keySlots = static_cast<size_t>(Key::RightGui) + 1;

std::array<std::atomic<bool>, keySlots> held{};

}  // namespace

bool IsKeyPressed(Key key) {
    const auto index = static_cast<size_t>(key);
    return index < held.size() && held[index].load(std::memory_order_relaxed);
}

void SetKeyPressed(Key key, bool pressed) {
    const auto index = static_cast<size_t>(key);
    if (index < held.size()) {
        held[index].store(pressed, std::memory_order_relaxed);
    }
}

void ReleaseAllKeys() {
    for (auto& key : held) {
        key.store(false, std::memory_order_relaxed);
    }
}

namespace detail {

void UpdateHeldKeys() {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (size_t code = 0; code < held.size(); ++code) {
        held[code].store(static_cast<int>(code) < count && state[code] != 0,
                         std::memory_order_relaxed);
    }
}

}  // namespace detail
}  // namespace engine
