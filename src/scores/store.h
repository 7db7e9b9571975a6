// Where the scoreboard keeps what it must not lose: the games begun (their IDs and start times) and
// the entries taken, each with its replay. One small interface with two homes behind it: SQLite in
// the server's data folder, and PostgreSQL for several servers sharing one table.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"

namespace scores {

// The kind of every error that means "the database does not answer now" (gone, full, locked too
// long): the request may be tried again later.
inline constexpr std::string_view ErrorUnavailable = "store.unavailable";

// An entry to add, once its replay has been played again and gave what it says.
struct NewEntry {
    std::string game;  // the ID of the game it was sent for
    std::string initials;
    uint32_t kills = 0;
    uint32_t ticks = 0;
    // The digest of the game's identity and input: the same game cannot be on the table twice.
    std::string inputDigest;
    std::vector<uint8_t> replay;  // the file as it was sent
    int64_t dateMs = 0;           // milliseconds since 1970 UTC
};

// What became of an entry offered to the store.
enum class Claim {
    Added,
    UnknownGame,   // no game with that ID was begun, or it has expired and gone
    AlreadySent,   // the game already has its entry
    SameGameShown  // the very same input is on the table already, under another game
};

struct AddResult {
    Claim claim = Claim::Added;
    int64_t entry = 0;  // the new entry, or with SameGameShown the one already there
    int64_t rank = 0;   // the new entry's rank when it was committed
};

// A begun game as the store has it.
struct BegunGame {
    int64_t startedMs = 0;
    bool sent = false;  // an entry was taken for it
};

// One line of the table. More kills rank higher; for the same kills, the earlier entry.
struct TableRow {
    int64_t rank = 0;
    int64_t entry = 0;
    std::string initials;
    uint32_t kills = 0;
    uint32_t ticks = 0;
    int64_t dateMs = 0;
};

class Store {
  public:
    virtual ~Store() = default;

    // Notes that a game with this ID began at `startedMs`, and forgets the games begun before
    // `expiredBeforeMs` that never sent an entry.
    virtual quell::Status BeginGame(const std::string& id, int64_t startedMs,
                                    int64_t expiredBeforeMs) = 0;
    virtual quell::Result<std::optional<BegunGame>> FindGame(const std::string& id) = 0;
    // Adds the entry in one transaction, committed before this returns Claim::Added: the game must
    // have been begun, must have no entry yet, and the same input must not be on the table.
    virtual quell::Result<AddResult> AddEntry(const NewEntry& entry) = 0;
    // The best `limit` entries, best first.
    virtual quell::Result<std::vector<TableRow>> Top(int limit) = 0;
    // The replay file of an entry; nothing when there is no such entry.
    virtual quell::Result<std::optional<std::vector<uint8_t>>> ReplayOf(int64_t entry) = 0;
    // Whether the database answers.
    virtual quell::Status Check() = 0;
    // Milliseconds since 1970 UTC on the one clock that every server sharing this store reads: a
    // game's start and its result's arrival are both taken from it, so that a game begun on one
    // server and sent to another is timed on a single clock, whatever the servers' own clocks say.
    virtual quell::Result<int64_t> NowMs() = 0;
};

}  // namespace scores
