// What the soldier and the orcs share in their animation: the clock that moves a body on frame by
// frame, the flashing that ends a dying body, and the picture composed at each frame advance.
#pragma once

#include <cstdint>
#include <memory>

#include "aseprite/aseprite.h"
#include "engine/image.h"
#include "game/constants.h"
#include "game/rules.h"

namespace game {

// The animation clock of the soldier and the orcs alike: a body shows each frame until its
// frameTimer, moved by tickSeconds per tick, reaches frameDuration (seven ticks for 0.1 s, since
// six additions stay just below it), then moves on one frame. What a frame past a range's end
// becomes is each body's own rule.
//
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

// The end of a dying body, the soldier's or an orc's: once its death animation has run out it
// flashes, vanishing on the very tick its deathTimer reaches 0 and toggling every flashSeconds
// after that; its sixth vanish ends the sequence. Both the Game (for the soldier) and an Orc keep
// the four fields this reads and moves: deathTimer, flashTimer, flashVisible and flashCount.
// How long each part lasts is in rules.h.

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

// A character's picture, kept from one frame advance to the next.
//
// A character's frame advance: composes `frame` of the file into the character's image, in place
// when the image already has the file's canvas size (nothing is allocated or cleared beyond what
// the last frame drew), into a new image otherwise. A frame that cannot be composed (a range past
// the file's last frame) leaves the previous picture.
void composeFrameInto(std::unique_ptr<engine::Image>& image, const aseprite::File& file,
                      int64_t frame);

}  // namespace game
