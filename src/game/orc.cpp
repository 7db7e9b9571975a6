// The orc's life from creation to removal: walking toward the soldier, recoil and knockback after a
// hit, the death animation and the flashing that ends it. Every timer moves by tickSeconds per
// Update; positionX is measured from the screen's centre, y grows downward.
#include "game/orc.h"

#include <array>

#include "game/animation_table.h"
#include "game/character_animation.h"
#include "game/constants.h"
#include "game/data_folder.h"
#include "game/rules.h"
#include "game/soldier.h"

namespace game {
namespace {

// Where each state's range is stored, in the order of OrcState.
struct RangeFields {
    int64_t Orc::*start;
    int64_t Orc::*end;
};
constexpr std::array<RangeFields, orcAnimations.size()> rangeFields = {{
    {&Orc::idleFrameStart, &Orc::idleFrameEnd},
    {&Orc::walkFrameStart, &Orc::walkFrameEnd},
    {&Orc::attack01FrameStart, &Orc::attack01FrameEnd},
    {&Orc::attack02FrameStart, &Orc::attack02FrameEnd},
    {&Orc::hurtFrameStart, &Orc::hurtFrameEnd},
    {&Orc::deathFrameStart, &Orc::deathFrameEnd},
}};

FrameRange rangeOf(const Orc& orc, OrcState state) {
    const RangeFields& fields = rangeFields[static_cast<size_t>(state)];
    return {orc.*fields.start, orc.*fields.end};
}

// A drawable image of a composed frame.
std::unique_ptr<engine::Image> imageOf(const aseprite::Picture& picture) {
    return engine::Image::FromPicture(picture.Width, picture.Height, picture.Pixels);
}

void recoverFromHurt(Orc& orc) {
    if (orc.state != OrcStateHurt) {
        return;
    }
    orc.hurtTimer -= tickSeconds;
    if (orc.hurtTimer <= 0) {
        orc.setState(OrcStateWalk);
    }
}

// The death animation, then the flashing; the sixth vanish asks for removal.
void advanceDeath(Orc& orc) {
    if (orc.state != OrcStateDeath) {
        return;
    }
    if (AdvanceDeathFlashing(orc)) {
        orc.shouldRemove = true;
    }
}

// Applies in every state, so a hurt or dying orc still slides.
void applyKnockback(Orc& orc) {
    if (orc.knockbackX == 0) {
        return;
    }
    orc.positionX += orc.knockbackX;
    orc.knockbackX *= knockbackDecay;
    if (orc.knockbackX > -1 && orc.knockbackX < 1) {
        orc.knockbackX = 0;
    }
}

// No stopping distance: an orc closer than one step passes the soldier and turns back.
void walkToward(Orc& orc, double playerX) {
    if (orc.state != OrcStateWalk) {
        return;
    }
    if (playerX > orc.positionX) {
        orc.positionX += orc.walkSpeed;
        orc.facingLeft = false;
    } else if (playerX < orc.positionX) {
        orc.positionX -= orc.walkSpeed;
        orc.facingLeft = true;
    }
}

// After passing the end of the state's range: loop, hold the last frame, or (an attack) go idle.
void wrapFrameIntoRange(Orc& orc) {
    const FrameRange range = rangeOf(orc, orc.state);
    if (orc.currentFrame <= range.end) {
        return;
    }
    switch (orcAnimations[static_cast<size_t>(orc.state)].playback) {
        case PlaybackLoop:
            orc.currentFrame = range.start;
            break;
        case PlaybackHoldLast:
            orc.currentFrame = range.end;
            break;
        case PlaybackOnce:
            orc.setState(OrcStateIdle);
            break;
    }
}

// Every advance composes a new picture, even when the frame number stays (a held death frame).
void advanceAnimation(Orc& orc) {
    if (!AdvanceAnimationClock(orc)) {
        return;
    }
    wrapFrameIntoRange(orc);
    composeFrameInto(orc.sprite, orc.asepriteFile, orc.currentFrame);
}

}  // namespace

quell::Result<std::unique_ptr<Orc>> NewOrc(double x, double y) {
    auto file = aseprite::LoadFile(AssetPath(orcSpritePath));
    if (!file) {
        return quell::Fail(std::move(file.error()));
    }
    return NewOrcWearing(std::move(*file), x, y);
}

quell::Result<std::unique_ptr<Orc>> NewOrcWearing(aseprite::File file, double x, double y) {
    auto firstPicture = file.GetFrameImage(0);
    if (!firstPicture) {
        return quell::Fail(std::move(firstPicture.error()));
    }
    auto orc = std::make_unique<Orc>();
    orc->sprite = imageOf(*firstPicture);
    orc->asepriteFile = std::move(file);
    orc->positionX = x;
    orc->positionY = y;
    orc->patrolLeft = x - patrolReach;
    orc->patrolRight = patrolReach + x;
    orc->initializeAnimationRanges();
    return orc;
}

void Orc::initializeAnimationRanges() {
    for (size_t state = 0; state < orcAnimations.size(); ++state) {
        const FrameRange range = RangeIn(asepriteFile, orcAnimations[state]);
        this->*rangeFields[state].start = range.start;
        this->*rangeFields[state].end = range.end;
    }
    currentFrame = walkFrameStart;
}

void Orc::setState(OrcState newState) {
    if (state == newState) {
        return;
    }
    state = newState;
    frameTimer = 0;
    currentFrame = rangeOf(*this, newState).start;
}

quell::Status Orc::Update(double playerX) {
    recoverFromHurt(*this);
    advanceDeath(*this);
    applyKnockback(*this);
    walkToward(*this, playerX);
    advanceAnimation(*this);
    return {};
}

void Orc::Draw(engine::Image& screen) const {
    if (sprite == nullptr) {
        return;
    }
    if (state == OrcStateDeath && !ShownWhileDying(*this)) {
        return;
    }
    DrawSprite(screen, *sprite, positionX, positionY, facingLeft);
}

Bounds Orc::GetBounds() const {
    // The middle of its sprite's placed box, whatever the frame.
    return InnerBox(SpriteBox(sprite.get(), positionX, positionY), orcBoxSize, orcBoxSize);
}

bool Orc::CheckCollisionWithPlayer(double playerX, double /*playerY*/) const {
    return Overlaps(GetBounds(), SoldierBodyBox(playerX));
}

bool Orc::CheckCollisionWithPlayerAttack(double playerX, double /*playerY*/,
                                         bool playerFacingLeft) const {
    return Overlaps(GetBounds(), SoldierSwordBox(playerX, playerFacingLeft));
}

void Orc::TakeDamage(double attackerX) {
    if (state == OrcStateHurt || state == OrcStateDeath) {
        return;
    }
    health -= 1;
    if (health <= 0) {
        // A knockback still running goes on moving the dying orc.
        setState(OrcStateDeath);
        deathTimer = deathSeconds;
        return;
    }
    setState(OrcStateHurt);
    hurtTimer = orcHurtSeconds;
    // Pushed away from the attacker; an orc at his very x goes left.
    knockbackX = positionX > attackerX ? knockbackSpeed : -knockbackSpeed;
}

}  // namespace game
