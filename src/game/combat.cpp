// The orcs' side of every tick: the spawn schedule's turn, each orc's own update, removal and
// counting of the dead, the sword against living orcs, and the first orc touching the soldier
// hurting him. Orcs are visited newest first; positions are measured from the screen's centre.
#include <cstddef>

#include "game/character_animation.h"
#include "game/game.h"
#include "game/rules.h"
#include "game/soldier.h"
#include "game/sound.h"
#include "game/spawn_schedule.h"

namespace game {
namespace {

// A touching orc hurts the soldier, or kills him at zero health, and pushes him away from it.
// His picture follows at his next frame advance.
void resolveTouch(Game& game, double orcX) {
    game.playerHealth -= touchDamage;
    if (game.playerHealth <= 0) {
        game.playerHealth = 0;
        game.playerState = PlayerStateDying;
        game.currentFrame = game.deathFrameStart;
        game.frameTimer = 0;
        game.deathTimer = deathSeconds;
    } else {
        game.playerState = PlayerStateHurt;
        game.currentFrame = game.hurtFrameStart;
        game.frameTimer = 0;
    }
    game.isAttacking = false;
    game.isWalking = false;

    // An orc at his very x pushes him right.
    const double push = game.positionX < orcX ? -touchKnockback : touchKnockback;
    game.positionX = KeepSoldierOnScreen(game.positionX + push);
}

}  // namespace

void Game::updateOrcLogic() {
    FollowSpawnSchedule(*this);

    // By index, newest first: removals only shift the orcs already visited.
    for (size_t index = orcs.size(); index-- > 0;) {
        Orc& orc = *orcs[index];
        const int64_t prevHealth = orc.GetHealth();
        const bool wasAlive = orc.IsAlive();
        (void)orc.Update(positionX);

        if (orc.ShouldRemove()) {
            orcsKilled += 1;
            orcs.erase(orcs.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        if (isAttacking && orc.IsAlive() &&
            orc.CheckCollisionWithPlayerAttack(positionX, 0, facingLeft)) {
            orc.TakeDamage(positionX);
            const int64_t currentHealth = orc.GetHealth();
            // A blow on an orc that is already hurt takes nothing and sounds nothing.
            if (currentHealth < prevHealth) {
                const bool killed = currentHealth <= 0 && wasAlive;
                PlayCue(killed ? orcDiePlayer.get() : orcHitPlayer.get());
            }
        }
        if (orc.IsAlive() && playerState == PlayerStateAlive &&
            orc.CheckCollisionWithPlayer(positionX, 0)) {
            resolveTouch(*this, orc.positionX);
            return;  // the older orcs wait for the next tick
        }
    }
}

}  // namespace game
