// The spawn schedule: the timer, the side and speed of each new orc, and the shrinking interval.
// Positions are measured from the screen's centre.
#include "game/spawn_schedule.h"

#include "engine/log.h"
#include "game/asset_watch.h"
#include "game/game.h"

namespace game {

void FollowSpawnSchedule(Game& game) {
    game.spawnTimer += tickSeconds;
    if (game.spawnTimer >= game.spawnInterval) {
        game.spawnOrc();
        game.spawnTimer = 0;  // also after a failed spawn; any overshoot is dropped
    }
}

Orc* AddNewOrc(Game& game, double x) {
    // Each orc reads the orc file anew, unless the file is watched: then it wears the last one
    // that read well, as the reload line promises.
    auto orc = game.assetWatch ? NewWatchedOrc(*game.assetWatch, x, groundOffsetY)
                               : NewOrc(x, groundOffsetY);
    if (!orc) {
        engine::Log("Failed to create new orc: %s", orc.error().Text().c_str());
        return nullptr;
    }
    game.orcs.push_back(std::move(*orc));
    return game.orcs.back().get();
}

void Game::spawnOrc() {
    // The side follows the list's length, dying orcs included, not an alternation: removals
    // between two spawns can bring both from the same side.
    const double spawnX = orcs.size() % 2 == 0 ? -spawnDistanceX : spawnDistanceX;
    Orc* orc = AddNewOrc(*this, spawnX);
    if (orc == nullptr) {
        return;
    }
    const double speedMultiplier = 1 + speedStepPerKill * static_cast<double>(orcsKilled);
    orc->walkSpeed = baseOrcSpeed * speedMultiplier;

    spawnInterval *= spawnIntervalFactor;
    if (spawnInterval < spawnIntervalFloor) {
        spawnInterval = spawnIntervalFloor;
    }
}

}  // namespace game
