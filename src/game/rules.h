// The rules' numbers, in one place: how fast the soldier and the orcs go, what a touch and a blow
// do, how long a hurt or a death lasts, the boxes that collide, and when and where orcs arrive.
// Distances are logical pixels, positions are measured from the screen's centre, speeds are
// pixels per tick, times are seconds of game time. The tests use them by name. A change to any of
// them changes the game a recording was played in: raise rulesNumber (rules_identity.h) with it.
// Plain numbers without SDL.
#pragma once

#include <cstdint>

#include "game/constants.h"

namespace game {

// The soldier.
inline constexpr double soldierWalkSpeed = 5;
inline constexpr double soldierFullHealth = 100;
// His centre may reach either screen edge and go no further.
inline constexpr double soldierPositionLimit = halfScreenWidth;
// His boxes, each a square in the middle of the box a character's canvas fills at his x.
inline constexpr double soldierBodySize = 80;  // where an orc touches him
inline constexpr double swordReach = 150;      // the sword box's width and height, beside him

// An orc touching the soldier.
inline constexpr double touchDamage = 10;      // health it takes from him
inline constexpr double touchKnockback = 100;  // how far it pushes him away from itself

// The orc.
inline constexpr int64_t orcFullHealth = 3;  // the third accepted hit kills
inline constexpr double orcBoxSize = 80;     // the middle of its placed picture, whatever the frame
inline constexpr double orcHurtSeconds = 0.5;
inline constexpr double knockbackSpeed = 30;   // right after a hit
inline constexpr double knockbackDecay = 0.9;  // the share of it left after each tick
inline constexpr double patrolReach = 150;     // either side of where it was made; nothing walks it

// A dying body, the soldier's or an orc's.
inline constexpr double deathSeconds = 3;  // it lies this long before it starts to flash
inline constexpr double flashSeconds = 0.1;
inline constexpr int64_t vanishesToEnd = 6;

// When and where orcs arrive: one every spawnInterval seconds, the interval shrinking with each
// spawn down to a floor, each new orc beyond a screen edge and faster by the kills so far.
inline constexpr double firstOrcX = 300;             // where the orc that start-up makes stands
inline constexpr double firstSpawnInterval = 9;      // seconds from the start to the first spawn
inline constexpr double spawnIntervalFactor = 0.95;  // each spawn shortens the next wait by this
inline constexpr double spawnIntervalFloor = 0.5;    // the shortest wait
inline constexpr double spawnBeyondEdge = 200;       // from a screen edge to a new orc's centre
inline constexpr double spawnDistanceX = halfScreenWidth + spawnBeyondEdge;
inline constexpr double baseOrcSpeed = 2;         // with no kills yet
inline constexpr double speedStepPerKill = 0.05;  // each kill adds this share of baseOrcSpeed

}  // namespace game
