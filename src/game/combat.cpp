// The orcs' side of every tick: the spawn schedule, each orc's own update, removal and counting of
// the dead, the sword against living orcs, and the first orc touching the soldier hurting him.
// Orcs are visited newest first; positions are measured from the screen's centre.
#include <cstddef>

#include "engine/log.h"
#include "game/asset_watch.h"
#include "game/death_flashing.h"
#include "game/game.h"
#include "game/soldier.h"
#include "game/sound.h"

namespace game {
namespace {

constexpr double spawnBeyondEdge = 200;  // from a screen edge to a new orc's centre
constexpr double spawnDistanceX = halfScreenWidth + spawnBeyondEdge;
constexpr double baseOrcSpeed = 2;
constexpr double speedStepPerKill = 0.05;
constexpr double spawnIntervalFactor = 0.95;
constexpr double spawnIntervalFloor = 0.5;

constexpr double touchDamage = 10;
constexpr double touchKnockback = 100;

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
    spawnTimer += tickSeconds;
    if (spawnTimer >= spawnInterval) {
        spawnOrc();
        spawnTimer = 0;  // also after a failed spawn; any overshoot is dropped
    }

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

void Game::spawnOrc() {
    // The side follows the list's length, dying orcs included, not an alternation: removals
    // between two spawns can bring both from the same side.
    const double spawnX = orcs.size() % 2 == 0 ? -spawnDistanceX : spawnDistanceX;
    // Each orc reads the orc file anew, unless the file is watched: then it wears the last one
    // that read well, as the reload line promises.
    auto orc = assetWatch ? NewWatchedOrc(*assetWatch, spawnX, groundOffsetY)
                          : NewOrc(spawnX, groundOffsetY);
    if (!orc) {
        engine::Log("Failed to create new orc: %s", orc.error().Text().c_str());
        return;
    }
    const double speedMultiplier = 1 + speedStepPerKill * static_cast<double>(orcsKilled);
    (*orc)->walkSpeed = baseOrcSpeed * speedMultiplier;
    orcs.push_back(std::move(*orc));

    spawnInterval *= spawnIntervalFactor;
    if (spawnInterval < spawnIntervalFloor) {
        spawnInterval = spawnIntervalFloor;
    }
}

}  // namespace game
