// Placeholder until orc spawning and combat land.
#include "game/game.h"

namespace game {

void Game::updateOrcLogic() {}
void Game::spawnOrc() {}

}  // namespace game
