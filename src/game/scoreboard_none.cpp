// A build without the network library: no scoreboard, whatever the player sets; one line says so.
#include "engine/log.h"
#include "game/scoreboard.h"

namespace game {

// OpenScoreboard never makes one.
void ScoreboardDeleter::operator()(Scoreboard* /*scoreboard*/) const {}

ScoreboardHandle OpenScoreboard(const std::string& address, const std::string& /*settingsPath*/) {
    engine::Log("Scoreboard: this build of the game cannot reach %s", address.c_str());
    return nullptr;
}

void ScoreGameStarted(Game& /*game*/) {}
void ScoreGameOver(Game& /*game*/) {}
void UpdateScoreboard(Game& /*game*/) {}
bool ScoreboardEndTick(Game& /*game*/, const Controls& /*controls*/) {
    return false;
}

}  // namespace game
