// The held keys as the game sees them: set by tests, or set by the run loop once per frame from
// SDL's keyboard state (by scancode, so that the keys keep their places on any layout) and the
// keys the game controllers hold.
#include "engine/keyboard.h"

#include <SDL.h>

#include <array>
#include <atomic>

#include "engine/keyboard_state.h"

namespace engine {
namespace {

constexpr std::array<Key, detail::KeyCount> allKeys = {Key::Space, Key::Left, Key::Right, Key::A,
                                                       Key::D};

std::array<std::atomic<bool>, allKeys.size()> held{};

size_t indexOf(Key key) {
    return static_cast<size_t>(key);
}

SDL_Scancode scancodeOf(Key key) {
    switch (key) {
        case Key::Space:
            return SDL_SCANCODE_SPACE;
        case Key::Left:
            return SDL_SCANCODE_LEFT;
        case Key::Right:
            return SDL_SCANCODE_RIGHT;
        case Key::A:
            return SDL_SCANCODE_A;
        case Key::D:
            return SDL_SCANCODE_D;
    }
    return SDL_SCANCODE_UNKNOWN;
}

}  // namespace

bool IsKeyPressed(Key key) {
    const size_t index = indexOf(key);
    return index < held.size() && held[index].load(std::memory_order_relaxed);
}

void SetKeyPressed(Key key, bool pressed) {
    const size_t index = indexOf(key);
    if (index < held.size()) {
        held[index].store(pressed, std::memory_order_relaxed);
    }
}

void ReleaseAllKeys() {
    for (Key key : allKeys) {
        SetKeyPressed(key, false);
    }
}

namespace detail {

void UpdateHeldKeys(const HeldKeys& otherDevices) {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (Key key : allKeys) {
        const SDL_Scancode code = scancodeOf(key);
        SetKeyPressed(key, (code < count && state[code] != 0) || otherDevices.Holds(key));
    }
}

}  // namespace detail
}  // namespace engine
