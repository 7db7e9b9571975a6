/*
 * Runs the scoreboard exchange around each game. At start it asks for a new game ID and the table,
 * and sends games kept by earlier runs; at game over it keeps the recording in the outbox and then
 * either collects initials or sends it. Every request is tagged and entered in `asked`, and
 * UpdateScoreboard drains the worker into answered, which dispatches by tag and drops answers from
 * an earlier game using the counter `board.game`. Kept games wait in `keptInFlight`, by name,
 * between request and answer, and leave the disk only when the server takes or refuses them.
 */
#include "game/scoreboard.h"

#include <chrono>

#include "common/format.h"
#include "engine/log.h"
#include "game/controls.h"
#include "game/game.h"
#include "game/replay_ticks.h"
#include "game/rules_identity.h"
#include "game/startup.h"
#include "replay/replay_file.h"

namespace game {
namespace {

// A kept game sent under a new ID waits as long as it lasted, and a second more, since the
// scoreboard takes no game sooner than its length after it began.
constexpr std::chrono::seconds keptGameMargin{1};

void ask(Scoreboard& board, AskedFor what, HttpRequest request) {
    request.tag = board.nextTag++;
    board.asked[request.tag] = std::move(what);
    board.worker.Submit(std::move(request));
}

HttpRequest newGameRequest(const Scoreboard& board) {
    return {.post = true, .url = board.address + "/api/games", .largestAnswer = largestJsonAnswer};
}

HttpRequest resultRequest(const Scoreboard& board, const KeptGame& game,
                          const std::string& initials) {
    return {.post = true,
            .url = board.address + "/api/games/" + game.gameId + "/result?initials=" + initials,
            .body = std::string(game.replay.begin(), game.replay.end()),
            .largestAnswer = largestJsonAnswer};
}

void askTable(Scoreboard& board) {
    ask(board, {.what = Asked::Table, .game = board.game},
        {.url = board.address + quell::Format("/api/top?limit=%zu", tableRowsShown),
         .largestAnswer = largestTableAnswer});
}

std::string initialsFor(const KeptGame& kept, const Game& game) {
    if (!kept.initials.empty()) {
        return kept.initials;
    }
    const std::string& last = game.settings.settings.initials;
    return last.empty() ? "AAA" : last;
}

std::string keptLine(const std::string& reason, const Scoreboard& board) {
    // The promise to send later is made only when the game was kept: ScoreGameOver clears
    // `ended.name` when keeping failed.
    return board.ended.name.empty() ? "Not sent: " + reason
                                    : "Not sent: " + reason + "; kept to send with the next game";
}

void forgetEnded(Scoreboard& board) {
    if (!board.ended.name.empty()) {
        ForgetKeptGame(board.outbox, board.ended.name);
    }
}

// Sends the game that ended once its ID is there; without one, says why it stays kept.
void sendEnded(Game& game) {
    Scoreboard& board = *game.scoreboard;
    board.phase = ScorePhase::Sending;
    // While an ID is still on its way, the phase stays Sending and onNewGame calls this again.
    // Once the request is over with no ID, the failure that onNewGame stored is shown.
    if (board.gameId.empty() && board.gameIdAsked) {
        return;  // sent when the ID comes
    }
    if (board.gameId.empty()) {
        board.phase = ScorePhase::Shown;
        board.line = keptLine(board.gameIdFailure, board);
        engine::Log("Scoreboard: %s", board.line.c_str());
        return;
    }
    board.ended.gameId = board.gameId;
    ask(board, {.what = Asked::Result, .game = board.game},
        resultRequest(board, board.ended, initialsFor(board.ended, game)));
}

void sendKeptGames(Scoreboard& board, const Game& game) {
    // Runs once per scoreboard, not per game, so later games in the same run do not send the
    // outbox again. An empty folder name (no settings path) sends nothing.
    if (board.outboxSent || board.outbox.empty()) {
        return;
    }
    board.outboxSent = true;
    std::vector<std::string> faults;
    for (KeptGame& kept : ReadOutbox(board.outbox, faults)) {
        // Only a 32-character ID is used as it stands. A note without one asks for a fresh game ID
        // first, and onKeptNewGame then sends the result.
        const bool hasId = kept.gameId.size() == 32;
        const std::string initials = initialsFor(kept, game);
        ask(board, {.what = hasId ? Asked::KeptResult : Asked::KeptNewGame, .keptName = kept.name},
            hasId ? resultRequest(board, kept, initials) : newGameRequest(board));
        board.keptInFlight[kept.name] = std::move(kept);
    }
    for (const std::string& fault : faults) {
        engine::Log("Scoreboard: a kept game cannot be read: %s", fault.c_str());
    }
}

void onNewGame(Game& game, const HttpAnswer& answer) {
    Scoreboard& board = *game.scoreboard;
    // Cleared on failure too, so that sendEnded stops waiting and reports gameIdFailure.
    board.gameIdAsked = false;
    auto id = ReadGameStarted(answer);
    if (!id) {
        board.gameIdFailure = id.error().Text();
        engine::Log("Scoreboard: the game was not announced: %s", board.gameIdFailure.c_str());
    } else {
        board.gameId = *id;
    }
    // The game may have ended while the ID was on its way, and then it is sent now. If the player
    // is still entering initials, the ID goes into the kept note so that a later run can send
    // under it.
    if (board.phase == ScorePhase::Sending) {
        sendEnded(game);
    } else if (id && !board.ended.name.empty()) {
        board.ended.gameId = *id;  // the initials are still being entered
        (void)NoteKeptGame(board.outbox, board.ended);
    }
}

void onResult(Game& game, const HttpAnswer& answer) {
    Scoreboard& board = *game.scoreboard;
    board.phase = ScorePhase::Shown;
    switch (VerdictOf(answer)) {
        case SendVerdict::Taken: {
            // The kept files go, the table is asked for again to show the new place, and the early
            // return skips the log of `line`, which may be empty.
            forgetEnded(board);
            auto placed = ReadPlaced(answer);
            if (placed) {
                board.placed = *placed;
            } else {
                board.line = "Sent, but " + placed.error().Text();
            }
            askTable(board);
            engine::Log("Scoreboard: the game is on the table%s",
                        placed ? quell::Format(" at rank %lld", static_cast<long long>(placed->rank))
                                     .c_str()
                               : "");
            return;
        }
        case SendVerdict::Refused:
            forgetEnded(board);
            board.line = "Refused: " + ReasonOf(answer);
            break;
        case SendVerdict::NeedsNewGame:
        // Both leave the files in the outbox, for sendKeptGames in the next run.
        case SendVerdict::Later:
            board.line = keptLine(ReasonOf(answer), board);
            break;
    }
    engine::Log("Scoreboard: %s", board.line.c_str());
}

void onTable(Game& game, const HttpAnswer& answer) {
    Scoreboard& board = *game.scoreboard;
    auto rows = ReadTable(answer);
    if (!rows) {
        board.tableFailure = rows.error().Text();
        engine::Log("Scoreboard: the table cannot be read: %s", board.tableFailure.c_str());
        return;
    }
    board.table = std::move(*rows);
    board.tableFailure.clear();
}

void onKeptNewGame(Game& game, KeptGame kept, const HttpAnswer& answer) {
    Scoreboard& board = *game.scoreboard;
    auto id = ReadGameStarted(answer);
    // The game is already out of keptInFlight, and its files stay, so the next run tries it again.
    if (!id) {
        engine::Log("Scoreboard: a kept game stays kept: %s", id.error().Text().c_str());
        return;
    }
    kept.gameId = *id;
    (void)NoteKeptGame(board.outbox, kept);
    const auto recording = replay::Decode(kept.replay);
    // 3000 recorded ticks at 60 ticks a second give 3000*1000/60 = 50000 ms, so the result goes no
    // sooner than 51 s from now. An undecodable recording waits the margin alone. The product is
    // taken in 64 bits.
    const auto lasts = std::chrono::milliseconds(
        recording ? int64_t{recording->tickCount} * 1000 / engine::TicksPerSecond : 0);
    HttpRequest request = resultRequest(board, kept, initialsFor(kept, game));
    request.notBefore = std::chrono::steady_clock::now() + lasts + keptGameMargin;
    ask(board, {.what = Asked::KeptResult, .keptName = kept.name}, std::move(request));
    board.keptInFlight[kept.name] = std::move(kept);
}

void onKeptResult(Game& game, KeptGame kept, const HttpAnswer& answer) {
    Scoreboard& board = *game.scoreboard;
    switch (VerdictOf(answer)) {
        case SendVerdict::Taken:
            ForgetKeptGame(board.outbox, kept.name);
            engine::Log("Scoreboard: a kept game went to the table");
            return;
        case SendVerdict::Refused:
            ForgetKeptGame(board.outbox, kept.name);
            engine::Log("Scoreboard: a kept game was refused: %s", ReasonOf(answer).c_str());
            return;
        case SendVerdict::NeedsNewGame:
            // The ID is unknown or expired: a new one is asked for, and the game goes back into
            // keptInFlight for that answer.
            ask(board, {.what = Asked::KeptNewGame, .keptName = kept.name}, newGameRequest(board));
            board.keptInFlight[kept.name] = std::move(kept);
            return;
        case SendVerdict::Later:
            engine::Log("Scoreboard: a kept game stays kept: %s", ReasonOf(answer).c_str());
            return;
    }
}

void onTopReplay(Game& game, const HttpAnswer& answer) {
    Scoreboard& board = *game.scoreboard;
    // A download carries no game number, so whether it is stale is judged by whether the end
    // screen is still up.
    if (!game.endScreen.shown) {
        return;  // the player has gone on to play
    }
    if (answer.status != 200) {
        board.line = "Cannot watch the top game: " + ReasonOf(answer);
        return;
    }
    const std::vector<uint8_t> bytes(answer.body.begin(), answer.body.end());
    auto top = replay::Decode(bytes);
    if (top) {
        // A recording of other rules or art, compared with the art this game has in use, is
        // refused like one that does not decode.
        if (auto refusal = RefusalOf(*top, IdentityInUse(game))) {
            top = quell::Fail(*refusal);
        }
    }
    if (!top) {
        board.line = ShownText("Cannot watch the top game: " + top.error().Text(), longestReason);
        engine::Log("Scoreboard: %s", board.line.c_str());
        return;
    }
    board.line.clear();
    game.endScreen.shown = false;
    // The new game starts first and the watched replay is attached to it. Dropping the recording
    // makes ScoreGameOver return early, so a watched game is never kept or sent.
    StartNewGame(game);
    game.watchedReplay = std::make_unique<WatchedReplay>(std::move(*top));
    game.recording.reset();  // a game watched is not the player's
}

void answered(Game& game, const HttpAnswer& answer) {
    Scoreboard& board = *game.scoreboard;
    const auto found = board.asked.find(answer.tag);
    if (found == board.asked.end()) {
        return;
    }
    const AskedFor what = std::move(found->second);
    board.asked.erase(found);
    // Answers about kept games belong to no particular game and are never dropped as stale. The
    // game leaves keptInFlight and goes to its handler by value.
    if (!what.keptName.empty()) {
        KeptGame kept = std::move(board.keptInFlight[what.keptName]);
        board.keptInFlight.erase(what.keptName);
        (what.what == Asked::KeptNewGame ? onKeptNewGame : onKeptResult)(game, std::move(kept),
                                                                         answer);
        return;
    }
    // Answers tied to a game from before the last ScoreGameStarted are dropped. TopReplay is
    // exempt and is judged in onTopReplay.
    if (what.game != board.game && what.what != Asked::TopReplay) {
        return;  // for a game that is over and gone
    }
    switch (what.what) {
        case Asked::NewGame:
            return onNewGame(game, answer);
        case Asked::Table:
            return onTable(game, answer);
        case Asked::Result:
            return onResult(game, answer);
        case Asked::TopReplay:
            return onTopReplay(game, answer);
        case Asked::KeptNewGame:
        case Asked::KeptResult:
            return;
    }
}

}  // namespace

void ScoreboardDeleter::operator()(Scoreboard* scoreboard) const {
    delete scoreboard;
}

ScoreboardHandle OpenScoreboard(const std::string& address, const std::string& settingsPath) {
    ScoreboardHandle board(new Scoreboard);
    board->address = address;
    // An empty settings path gives an empty outbox: KeepGame then fails with a logged reason, and
    // no kept games are read.
    board->outbox = OutboxFolder(settingsPath);
    engine::Log("Scoreboard: %s; games are sent there with their initials", address.c_str());
    return board;
}

bool MakesTheTable(const std::optional<std::vector<TableRow>>& table, int64_t kills) {
    // With no table yet, or fewer than tableRowsShown rows, a score always qualifies; otherwise it
    // must beat the last row. Against a last row of 12, 12 kills do not make it and 13 do.
    return !table || table->size() < tableRowsShown || kills > table->back().kills;
}

void ScoreGameStarted(Game& game) {
    if (!game.scoreboard) {
        return;
    }
    Scoreboard& board = *game.scoreboard;
    // Raising the counter makes every answer still on its way for the previous game stale.
    ++board.game;
    board.gameId.clear();
    board.gameIdFailure.clear();
    // Set before the request so that a game ending before the answer waits for the ID instead of
    // reporting a failure.
    board.gameIdAsked = true;
    board.phase = ScorePhase::Playing;
    board.ended = {};
    board.placed.reset();
    board.line.clear();
    ask(board, {.what = Asked::NewGame, .game = board.game}, newGameRequest(board));
    askTable(board);
    sendKeptGames(board, game);
}

void ScoreGameOver(Game& game) {
    if (!game.scoreboard || !game.recording) {
        return;
    }
    Scoreboard& board = *game.scoreboard;
    // The recording is finished before it is encoded, and kept on disk before anything is sent, so
    // a run that ends early still leaves it for the next run.
    FinishRecording(game);
    board.ended = {.gameId = board.gameId, .replay = replay::Encode(*game.recording)};
    if (auto kept = KeepGame(board.outbox, board.ended); !kept) {
        board.ended.name.clear();
        engine::Log("Scoreboard: the game cannot be kept to send later: %s",
                    kept.error().Text().c_str());
    }
    if (!game.playAgain) {
        return;  // the run ends at game over: the next run sends it
    }
    // Only a score that could enter the table asks for initials; any other is sent at once under
    // the last initials.
    if (MakesTheTable(board.table, game.orcsKilled)) {
        board.phase = ScorePhase::Entering;
        board.entry = StartInitials(game.settings.settings.initials);
        return;
    }
    sendEnded(game);
}

void UpdateScoreboard(Game& game) {
    if (!game.scoreboard) {
        return;
    }
    for (const HttpAnswer& answer : game.scoreboard->worker.TakeAnswers()) {
        answered(game, answer);
    }
}

bool ScoreboardEndTick(Game& game, const Controls& controls) {
    if (!game.scoreboard) {
        return false;
    }
    Scoreboard& board = *game.scoreboard;
    // While initials are entered, the tick's controls go to the entry and true tells the caller
    // that the tick was used; a quit press passes through.
    if (board.phase == ScorePhase::Entering && controls.quit == 0) {
        UpdateInitials(board.entry, controls.initials);
        if (board.entry.confirmed) {
            board.ended.initials = InitialsText(board.entry);
            game.settings.settings.initials = board.ended.initials;
            SaveSettings(game.settings);
            if (!board.ended.name.empty()) {
                (void)NoteKeptGame(board.outbox, board.ended);
            }
            sendEnded(game);
        }
        return true;
    }
    if (controls.watchTop > 0 && board.phase == ScorePhase::Shown && board.table &&
        !board.table->empty()) {
        board.line = "Downloading the top game...";
        ask(board, {.what = Asked::TopReplay},
            {.url = board.address +
                    quell::Format("/api/entries/%lld/replay",
                                  static_cast<long long>(board.table->front().entry)),
             .largestAnswer = largestReplayAnswer});
        return true;
    }
    return false;
}

}  // namespace game
