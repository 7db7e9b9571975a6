// The run loop's side of the held keys: the keys each input device holds, and the one held-key
// state the game reads, in which a key is held while any device holds it.
#pragma once

#include <array>
#include <cstddef>

#include "engine/keyboard.h"

namespace engine::detail {

inline constexpr std::size_t KeyCount = 5;  // the members of Key

// The keys one device (or several, merged) holds.
struct HeldKeys {
    std::array<bool, KeyCount> keys{};

    void Hold(Key key) { keys[static_cast<std::size_t>(key)] = true; }
    bool Holds(Key key) const { return keys[static_cast<std::size_t>(key)]; }
    void Merge(const HeldKeys& other) {
        for (std::size_t i = 0; i < KeyCount; ++i) {
            keys[i] = keys[i] || other.keys[i];
        }
    }
};

// Sets the held keys the game reads to those of SDL's keyboard state (after the frame's events
// have been pumped) merged with `otherDevices`.
void UpdateHeldKeys(const HeldKeys& otherDevices);

}  // namespace engine::detail
