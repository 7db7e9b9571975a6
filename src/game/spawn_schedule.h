// When and where orcs arrive: one every spawnInterval seconds, the interval shrinking with each
// spawn down to a floor, each new orc beyond a screen edge and faster by the kills so far. The
// numbers are here so that tests and benchmarks can play at the game's own pace.
#pragma once

#include "game/constants.h"

namespace game {

class Game;

inline constexpr double firstSpawnInterval = 9;      // seconds from the start to the first spawn
inline constexpr double spawnIntervalFactor = 0.95;  // each spawn shortens the next wait by this
inline constexpr double spawnIntervalFloor = 0.5;    // the shortest wait
inline constexpr double spawnBeyondEdge = 200;       // from a screen edge to a new orc's centre
inline constexpr double spawnDistanceX = halfScreenWidth + spawnBeyondEdge;
inline constexpr double baseOrcSpeed = 2;         // pixels per tick with no kills yet
inline constexpr double speedStepPerKill = 0.05;  // each kill adds this share of baseOrcSpeed

// The spawn timer's part of a tick: spawns an orc when the interval is up.
void FollowSpawnSchedule(Game& game);

}  // namespace game
