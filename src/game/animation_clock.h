// The animation clock of the soldier and the orcs alike: a body shows each frame until its
// frameTimer, moved by tickSeconds per tick, reaches frameDuration (seven ticks for 0.1 s, since
// six additions stay just below it), then moves on one frame. What a frame past a range's end
// becomes is each body's own rule.
#pragma once

#include "game/constants.h"

namespace game {

// One tick of the clock; true when it moved currentFrame on by one and started the next frame.
template <typename Body>
bool AdvanceAnimationClock(Body& body) {
    body.frameTimer += tickSeconds;
    if (body.frameTimer < body.frameDuration) {
        return false;
    }
    body.frameTimer = 0;
    body.currentFrame += 1;
    return true;
}

}  // namespace game
