// The scoreboard the player chose (--scores URL, or scores=URL in settings.ini), from the game's
// side: a game that starts is announced (POST /api/games) and the table fetched; a player's game
// that ends is kept in the outbox (score_outbox.h) and sent with the player's initials, entered
// first when it makes the table (initials_entry.h); the end screen then shows the table, the
// player's place or one line saying why not; W or a controller's Y downloads the top game and
// watches it. Every request runs on the worker (http_worker.h): a tick only hands requests over
// and takes the answers that came.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/image.h"
#include "game/http_worker.h"
#include "game/initials_entry.h"
#include "game/score_answers.h"
#include "game/score_outbox.h"
#include "game/scoreboard_handle.h"

namespace game {

class Game;
struct Controls;

enum class ScorePhase {
    Playing,   // no game over yet
    Entering,  // the player enters initials
    Sending,   // the game is on its way
    Shown,     // the table (or why there is none) is on the end screen
};

// What each request handed to the worker was for.
enum class Asked { NewGame, Table, Result, KeptNewGame, KeptResult, TopReplay };

struct AskedFor {
    Asked what = Asked::NewGame;
    int64_t game = 0;       // the game it was asked for (Scoreboard::game), for this game's asks
    std::string keptName;   // the kept game it is for, for a kept game's
};

struct Scoreboard {
    std::string address;  // ScoreboardAddress's form
    std::string outbox;   // empty when games cannot be kept (no settings folder)
    HttpWorker worker;
    uint64_t nextTag = 1;
    std::map<uint64_t, AskedFor> asked;

    int64_t game = 0;  // counts the games started, so that a late answer finds its game
    std::string gameId;
    bool gameIdAsked = false;  // the answer to this game's POST /api/games is still to come
    std::string gameIdFailure;
    std::optional<std::vector<TableRow>> table;
    std::string tableFailure;

    ScorePhase phase = ScorePhase::Playing;
    InitialsEntry entry;
    KeptGame ended;  // the game that ended, kept in the outbox (its name empty when it could not be)
    std::optional<Placed> placed;
    std::string line;  // why the game is not on the table, or the top game cannot be watched

    bool outboxSent = false;  // the kept games go once a run, with its first game
    std::map<std::string, KeptGame> keptInFlight;
};

// The scoreboard at `address` (already checked), its outbox beside `settingsPath`.
ScoreboardHandle OpenScoreboard(const std::string& address, const std::string& settingsPath);

// A player's game starts: it is announced and the table fetched; the first in a run also sends
// the games kept in the outbox, once.
void ScoreGameStarted(Game& game);

// A player's game is over: it is kept in the outbox, then, with --play-again, sent, after the
// initials when it makes the table. Without --play-again the run ends here and the next run
// sends it.
void ScoreGameOver(Game& game);

// Takes the answers that have come; a tick's first step, whatever the game shows.
void UpdateScoreboard(Game& game);

// The end screen's tick, when the scoreboard takes it: the initials entry, and W watching the top
// game. False when the end screen's own controls are to be read.
bool ScoreboardEndTick(Game& game, const Controls& controls);

// The table, the entry or the line, in the end screen's free rows.
void DrawScoreboard(const Scoreboard& scoreboard, engine::Image& screen);

// Whether a game of `kills` takes a place among the first ten of `table`: a table not known
// counts as one it makes.
bool MakesTheTable(const std::optional<std::vector<TableRow>>& table, int64_t kills);

}  // namespace game
