// The orcs' side of a tick (Game::updateOrcLogic): the rules of an orc touching the soldier, here
// so that tests and benchmarks can build on them.
#pragma once

namespace game {

inline constexpr double touchDamage = 10;      // health a touching orc takes from the soldier
inline constexpr double touchKnockback = 100;  // pixels it pushes him away from itself

}  // namespace game
