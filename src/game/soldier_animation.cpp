/*
 * Maps each SoldierAnimation to the two Game fields that hold its frame range, through a table of
 * member pointers, so reading or writing any range is one indexed lookup. SoldierAnimationNow
 * picks which of those ranges the soldier's current state plays.
 */
#include "game/soldier_animation.h"

namespace game {
namespace {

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

FrameRange SoldierRange(const Game& game, SoldierAnimation animation) {
    // The enum value is the row index, so a new animation needs its row here.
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
    // Dying and hurt are checked first, so a swing still flagged as under way never shows over
    // them.
    if (game.isAttacking) {
        return SoldierAnimationAttack;
    }
    return game.isWalking ? SoldierAnimationWalk : SoldierAnimationIdle;
}

}  // namespace game
