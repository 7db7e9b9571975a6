// The end of a dying body, the soldier's or an orc's: once its death animation has run out it
// flashes, vanishing on the very tick its deathTimer reaches 0 and toggling every flashSeconds
// after that; its sixth vanish ends the sequence. Both the Game (for the soldier) and an Orc keep
// the four fields this reads and moves: deathTimer, flashTimer, flashVisible and flashCount.
#pragma once

#include <cstdint>

#include "game/constants.h"

namespace game {

// How long a body that has just died lies before it starts to flash: its deathTimer's start.
inline constexpr double deathSeconds = 3;
inline constexpr double flashSeconds = 0.1;
inline constexpr int64_t vanishesToEnd = 6;

// One tick of a dying body; true on the toggle that ends its sequence. deathTimer goes on falling
// below 0 on later ticks, and flashTimer starts at 0, so the first toggle hides the body at once.
template <typename Body>
bool AdvanceDeathFlashing(Body& body) {
    body.deathTimer -= tickSeconds;
    if (body.deathTimer > 0) {
        return false;
    }
    body.flashTimer -= tickSeconds;
    if (body.flashTimer > 0) {
        return false;
    }
    body.flashVisible = !body.flashVisible;
    body.flashTimer = flashSeconds;
    if (!body.flashVisible) {
        body.flashCount += 1;
    }
    return body.flashCount >= vanishesToEnd;
}

// Whether a dying body is drawn: throughout its death animation, then in the shown half of each
// flash.
template <typename Body>
bool ShownWhileDying(const Body& body) {
    return body.deathTimer > 0 || body.flashVisible;
}

}  // namespace game
