// The soldier under the player's hand: walking and turning by the held keys, the sword stroke,
// the animation with its range rules, the end of the hurt animation and the death sequence that
// ends the game; and the limits and boxes that the orcs' side of the tick asks about. Every timer
// moves by tickSeconds per call; nothing reads the clock.
#include "game/soldier.h"

#include <algorithm>
#include <array>

#include "engine/log.h"
#include "game/character_animation.h"
#include "game/controls.h"
#include "game/game.h"
#include "game/placed_box.h"
#include "game/sound.h"

namespace game {
namespace {

// His boxes stand where a frame of the characters' canvas would stand at his x on the ground
// line, whatever the size of his real frames.
constexpr double boxFrameSize = characterCanvasSize;

constexpr Bounds boxArea(double positionX) {
    return PlacedBox(boxFrameSize * spriteScale, boxFrameSize * spriteScale, positionX,
                     groundOffsetY);
}

// The tops are these doubles to the last bit, which the collision tests rely on:
// (1024 - 1000) / 2 + 204.8 plus 460 for the body, plus 425 for the sword.
static_assert(InnerBox(boxArea(0), soldierBodySize, soldierBodySize).y == 676.8);
static_assert(InnerBox(boxArea(0), swordReach, swordReach).y == 641.8);

// The end of a stroke or of the hurt animation: he stands or walks again.
void finishAnimation(Game& game, SoldierAnimation finished) {
    if (finished == SoldierAnimationHurt) {
        game.playerState = PlayerStateAlive;
        game.currentFrame = game.idleFrameStart;  // walking resumes from the next input step
        return;
    }
    game.isAttacking = false;
    game.currentFrame = SoldierRange(game, SoldierAnimationNow(game)).start;
}

// Where each of his animation ranges lives in the Game record.
struct RangeFields {
    int64_t Game::*start;
    int64_t Game::*end;
};

// In the order of SoldierAnimation.
constexpr std::array<RangeFields, soldierAnimations.size()> rangeFields = {{
    {&Game::idleFrameStart, &Game::idleFrameEnd},
    {&Game::walkFrameStart, &Game::walkFrameEnd},
    {&Game::attackFrameStart, &Game::attackFrameEnd},
    {&Game::hurtFrameStart, &Game::hurtFrameEnd},
    {&Game::deathFrameStart, &Game::deathFrameEnd},
}};

}  // namespace

double KeepSoldierOnScreen(double positionX) {
    return std::clamp(positionX, -soldierPositionLimit, soldierPositionLimit);
}

Bounds SoldierBodyBox(double positionX) {
    return InnerBox(boxArea(positionX), soldierBodySize, soldierBodySize);
}

Bounds SoldierSwordBox(double positionX, bool facingLeft) {
    Bounds sword = InnerBox(boxArea(positionX), swordReach, swordReach);
    // From the middle of his area half the box outward: its near edge on his centre line.
    const double shift = swordReach * 0.5;
    sword.x = facingLeft ? sword.x - shift : sword.x + shift;
    return sword;
}

void StartSwing(Game& game) {
    if (!game.isAttacking && game.playerState == PlayerStateAlive) {
        game.isAttacking = true;
        game.currentFrame = game.attackFrameStart;
        game.frameTimer = 0;
        PlayCue(game.attackPlayer.get());
    }
}

void Game::handlePlayerInput(const Controls& controls) {
    if (controls.swing) {
        StartSwing(*this);
    }
    // No walking or turning during a stroke (the one just started included), when hurt or dying.
    if (isAttacking || playerState != PlayerStateAlive) {
        return;
    }

    const bool wasWalking = isWalking;
    isWalking = false;
    // Both directions may be held: left moves first, right then wins the facing.
    if (controls.walkLeft) {
        isWalking = true;
        facingLeft = true;
        positionX = KeepSoldierOnScreen(positionX - walkSpeed);
    }
    if (controls.walkRight) {
        isWalking = true;
        facingLeft = false;
        positionX = KeepSoldierOnScreen(positionX + walkSpeed);
    }
    if (isWalking != wasWalking) {
        currentFrame = isWalking ? walkFrameStart : idleFrameStart;
        frameTimer = 0;
    }
}

void Game::updatePlayerAnimation() {
    if (!AdvanceAnimationClock(*this)) {
        return;
    }

    // A range is passed once currentFrame lies beyond its end, so the end frame gets its full time.
    const SoldierAnimation playing = SoldierAnimationNow(*this);
    const FrameRange range = SoldierRange(*this, playing);
    if (currentFrame > range.end) {
        switch (soldierAnimations[playing].playback) {
            case PlaybackLoop:
                currentFrame = range.start;
                break;
            case PlaybackHoldLast:
                currentFrame = range.end;
                break;
            case PlaybackOnce:
                finishAnimation(*this, playing);
                break;
        }
    }

    composeSoldierFrame();
}

void Game::composeSoldierFrame() {
    composeFrameInto(soldierSprite, asepriteFile, currentFrame);
}

void Game::restartSoldierAnimation() {
    currentFrame = SoldierRange(*this, SoldierAnimationNow(*this)).start;
    frameTimer = 0;
    composeSoldierFrame();
}

engine::Tick Game::updatePlayerDeath() {
    if (playerState != PlayerStateDying || !AdvanceDeathFlashing(*this)) {
        return engine::Tick::GoesOn;
    }
    engine::Log("Game Over! Player died after killing %lld orcs.",
                static_cast<long long>(orcsKilled));
    return engine::Tick::GameOver;
}

FrameRange SoldierRange(const Game& game, SoldierAnimation animation) {
    const RangeFields& fields = rangeFields[animation];
    return {game.*fields.start, game.*fields.end};
}

void SetSoldierRange(Game& game, SoldierAnimation animation, FrameRange range) {
    const RangeFields& fields = rangeFields[animation];
    game.*fields.start = range.start;
    game.*fields.end = range.end;
}

SoldierAnimation SoldierAnimationNow(const Game& game) {
    if (game.playerState == PlayerStateDying) {
        return SoldierAnimationDeath;
    }
    if (game.playerState == PlayerStateHurt) {
        return SoldierAnimationHurt;
    }
    if (game.isAttacking) {
        return SoldierAnimationAttack;
    }
    return game.isWalking ? SoldierAnimationWalk : SoldierAnimationIdle;
}

}  // namespace game
