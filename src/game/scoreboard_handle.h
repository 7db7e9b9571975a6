// The game's hold on the scoreboard (scoreboard.h), without what it is made of.
#pragma once

#include <memory>

namespace game {

struct Scoreboard;
struct ScoreboardDeleter {
    void operator()(Scoreboard* scoreboard) const;
};
// Null when the player chose no scoreboard.
using ScoreboardHandle = std::unique_ptr<Scoreboard, ScoreboardDeleter>;

}  // namespace game
