/*
 * Keeps the scoreboard in one SQLite file. OpenSqliteStore makes the folder, opens a first
 * connection that may create the file, switches it to WAL and lays down the schema, then hands the
 * absolute path to SqliteStore. SqliteStore's pool opens further connections, and those need the
 * file to exist already. Every store call runs through with(), which compares device and inode to
 * check that a pooled connection still holds the file now at the path. Writes run inside a
 * Transaction begun IMMEDIATE, so the rows they check and the rows they write see no other writer
 * in between, and any early return rolls them back.
 */
#include "scores/sqlite_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <mutex>

#include "common/format.h"
#include "scores/connection_pool.h"

namespace scores {
namespace {

// Every statement is IF NOT EXISTS, so running this on an existing database changes nothing.
// entries.id is AUTOINCREMENT, so ids only grow and a lower id is the earlier entry, which breaks
// ties between equal kills. entries_by_rank matches the ORDER BY of Top and the rank count in
// addEntry, and games_by_start serves the expiry delete in BeginGame.
constexpr const char* schema = R"(
CREATE TABLE IF NOT EXISTS games (
    id TEXT PRIMARY KEY,
    started_ms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS games_by_start ON games (started_ms);
CREATE TABLE IF NOT EXISTS entries (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    game TEXT NOT NULL UNIQUE,
    initials TEXT NOT NULL,
    kills INTEGER NOT NULL,
    ticks INTEGER NOT NULL,
    date_ms INTEGER NOT NULL,
    input_digest TEXT NOT NULL UNIQUE,
    replay BLOB NOT NULL
);
CREATE INDEX IF NOT EXISTS entries_by_rank ON entries (kills DESC, id);
)";

// How long a writer waits for another connection's transaction before it gives up.
constexpr int busyTimeoutMs = 5000;

// Which file a path names: a database file deleted or replaced under the server is noticed
// rather than written on after it is gone.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Stats the path itself. Any failure, a missing file included, gives nothing, which callers treat
// as the file being gone.
std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{status.st_dev, status.st_ino};
}

// Tags the error with ErrorUnavailable, so every database failure raised here is one a caller may
// retry.
quell::Error unavailable(const std::string& text) {
    return quell::Error("database: " + text, ErrorUnavailable);
}

struct Connection {
    sqlite3* db = nullptr;
    FileIdentity file;
    // Closing a null handle does nothing, so a Connection whose open never set db can still be
    // destroyed.
    ~Connection() { sqlite3_close_v2(db); }
};

// Reads the connection's latest error message, so it must be called before any other call on db
// replaces that message.
quell::Error failureOf(sqlite3* db) { return unavailable(sqlite3_errmsg(db)); }

// One prepared statement, finalised when it goes.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // A failed prepare is only recorded. Step then returns SQLITE_ERROR, and the caller's
        // failureOf(db) reports the prepare's own message.
        prepared_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Prepared() const { return prepared_; }
    Statement& Bind(int index, int64_t value) {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the argument may be gone before Step
        // runs.
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, const std::vector<uint8_t>& bytes) {
        sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW or SQLITE_DONE, or an error code.
    int Step() { return prepared_ ? sqlite3_step(statement_) : SQLITE_ERROR; }
    int64_t Integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(statement_, column);
        // A NULL column gives an empty string. The length comes from sqlite3_column_bytes, called
        // after sqlite3_column_text so that it counts the text form, and any embedded NUL is kept.
        return text == nullptr ? std::string()
                               : std::string(reinterpret_cast<const char*>(text),
                                             static_cast<size_t>(sqlite3_column_bytes(
                                                 statement_, column)));
    }
    std::vector<uint8_t> Blob(int column) const {
        const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement_, column));
        // A zero-length blob comes back as a null pointer with zero bytes, which yields an empty
        // vector.
        return std::vector<uint8_t>(bytes, bytes + sqlite3_column_bytes(statement_, column));
    }

  private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    bool prepared_ = false;
};

quell::Status execute(sqlite3* db, const char* sql) {
    // sqlite3_exec runs every statement in sql in turn, so the multi-statement schema goes in with
    // one call.
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return quell::Fail(failureOf(db));
    }
    return {};
}

quell::Result<std::unique_ptr<Connection>> openConnection(const std::string& path, int flags) {
    auto connection = std::make_unique<Connection>();
    if (sqlite3_open_v2(path.c_str(), &connection->db, flags, nullptr) != SQLITE_OK) {
        return quell::Fail(failureOf(connection->db));
    }
    // Extended codes, the busy timeout and synchronous = FULL are set on each connection, so every
    // pooled connection sets them again. FULL makes each commit wait for the disk.
    sqlite3_extended_result_codes(connection->db, 1);
    sqlite3_busy_timeout(connection->db, busyTimeoutMs);
    if (auto set = execute(connection->db, "PRAGMA synchronous = FULL"); !set) {
        return quell::Fail(set.error());
    }
    // The identity is taken from the path after the open and stored, so that with() can tell when
    // the file at the path is no longer this connection's.
    const auto file = identityOf(path);
    if (!file) {
        return quell::Fail(unavailable("the database file " + path + " is gone"));
    }
    connection->file = *file;
    return connection;
}

// Rolls back a transaction that did not reach its commit.
class Transaction {
  public:
    explicit Transaction(sqlite3* db) : db_(db) {}
    ~Transaction() {
        if (open_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    quell::Status Begin() {
        // IMMEDIATE takes the write lock at once, so two connections cannot both read the same
        // state and then both write on it. A wait past busyTimeoutMs fails here.
        auto begun = execute(db_, "BEGIN IMMEDIATE");
        open_ = begun.has_value();
        return begun;
    }
    quell::Status Commit() {
        auto committed = execute(db_, "COMMIT");
        // After a failed COMMIT, open_ stays true only while SQLite still holds the transaction
        // (autocommit off), so the destructor rolls back only when something is left to roll back.
        open_ = !committed.has_value() && !sqlite3_get_autocommit(db_);
        return committed;
    }

  private:
    sqlite3* db_;
    bool open_ = false;
};

class SqliteStore final : public Store {
  public:
    // path_ is declared before pool_, so it is set before the pool's factory can read it. The
    // factory leaves out SQLITE_OPEN_CREATE, so a missing file fails to open rather than coming
    // back as a new empty database.
    explicit SqliteStore(std::string path)
        : path_(std::move(path)), pool_([this] {
              return openConnection(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
          }) {}

    quell::Status BeginGame(const std::string& id, int64_t startedMs,
                            int64_t expiredBeforeMs) override {
        return with<bool>([&](sqlite3* db) -> quell::Result<bool> {
                   Transaction transaction(db);
                   if (auto begun = transaction.Begin(); !begun) {
                       return quell::Fail(begun.error());
                   }
                   Statement forget(db,
                                    "DELETE FROM games WHERE started_ms < ?1 AND id NOT IN "
                                    "(SELECT game FROM entries)");
                   if (forget.Bind(1, expiredBeforeMs).Step() != SQLITE_DONE) {
                       return quell::Fail(failureOf(db));
                   }
                   Statement insert(db, "INSERT INTO games (id, started_ms) VALUES (?1, ?2)");
                   // An ID already in games breaks the primary key, and that failure comes back
                   // like any other database error.
                   if (insert.Bind(1, id).Bind(2, startedMs).Step() != SQLITE_DONE) {
                       return quell::Fail(failureOf(db));
                   }
                   if (auto committed = transaction.Commit(); !committed) {
                       return quell::Fail(committed.error());
                   }
                   return true;
               })
            .map([](bool) {});
    }

    quell::Result<std::optional<BegunGame>> FindGame(const std::string& id) override {
        return with<std::optional<BegunGame>>(
            [&](sqlite3* db) -> quell::Result<std::optional<BegunGame>> {
                Statement find(db,
                               "SELECT started_ms, EXISTS (SELECT 1 FROM entries WHERE game = "
                               "?1) FROM games WHERE id = ?1");
                // The query yields a row only when the game exists. EXISTS gives 0 or 1, which is
                // read into sent.
                const int step = find.Bind(1, id).Step();
                if (step == SQLITE_DONE) {
                    return std::nullopt;
                }
                if (step != SQLITE_ROW) {
                    return quell::Fail(failureOf(db));
                }
                return BegunGame{.startedMs = find.Integer(0), .sent = find.Integer(1) != 0};
            });
    }

    quell::Result<AddResult> AddEntry(const NewEntry& entry) override {
        return with<AddResult>([&](sqlite3* db) { return addEntry(db, entry); });
    }

    quell::Result<std::vector<TableRow>> Top(int limit) override {
        return with<std::vector<TableRow>>(
            [&](sqlite3* db) -> quell::Result<std::vector<TableRow>> {
                Statement top(db,
                              "SELECT id, initials, kills, ticks, date_ms FROM entries "
                              "ORDER BY kills DESC, id LIMIT ?1");
                // The limit is bound as a 64-bit integer, and SQLite treats a negative LIMIT as no
                // limit at all.
                top.Bind(1, limit);
                std::vector<TableRow> rows;
                int step = SQLITE_ROW;
                while ((step = top.Step()) == SQLITE_ROW) {
                    // Ranks are positions in this ordered result, so equal kills still get
                    // distinct ranks with the earlier entry first: kills 9, 7, 7 give ranks 1, 2,
                    // 3.
                    rows.push_back({.rank = static_cast<int64_t>(rows.size()) + 1,
                                    .entry = top.Integer(0),
                                    .initials = top.Text(1),
                                    .kills = static_cast<uint32_t>(top.Integer(2)),
                                    .ticks = static_cast<uint32_t>(top.Integer(3)),
                                    .dateMs = top.Integer(4)});
                }
                if (step != SQLITE_DONE) {
                    return quell::Fail(failureOf(db));
                }
                return rows;
            });
    }

    quell::Result<std::optional<std::vector<uint8_t>>> ReplayOf(int64_t entry) override {
        return with<std::optional<std::vector<uint8_t>>>(
            [&](sqlite3* db) -> quell::Result<std::optional<std::vector<uint8_t>>> {
                Statement find(db, "SELECT replay FROM entries WHERE id = ?1");
                const int step = find.Bind(1, entry).Step();
                if (step == SQLITE_DONE) {
                    return std::nullopt;
                }
                if (step != SQLITE_ROW) {
                    return quell::Fail(failureOf(db));
                }
                return find.Blob(0);
            });
    }

    quell::Status Check() override {
        return with<bool>([](sqlite3* db) -> quell::Result<bool> {
                   // Counting games needs both the schema and a readable file, so a database that
                   // has lost its tables or cannot be read fails here.
                   Statement check(db, "SELECT COUNT(*) FROM games");
                   if (check.Step() != SQLITE_ROW) {
                       return quell::Fail(failureOf(db));
                   }
                   return true;
               })
            .map([](bool) {});
    }

    // One server uses the file: its own clock is the only one.
    quell::Result<int64_t> NowMs() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

  private:
    static quell::Result<AddResult> addEntry(sqlite3* db, const NewEntry& entry) {
        Transaction transaction(db);
        if (auto begun = transaction.Begin(); !begun) {
            return quell::Fail(begun.error());
        }
        Statement game(db,
                       "SELECT EXISTS (SELECT 1 FROM games WHERE id = ?1), "
                       "(SELECT id FROM entries WHERE game = ?1), "
                       "(SELECT id FROM entries WHERE input_digest = ?2)");
        // A scalar subquery gives NULL when nothing matches, and Integer reads NULL as 0. Entry
        // ids start at 1, so 0 means there is no such entry.
        if (game.Bind(1, entry.game).Bind(2, entry.inputDigest).Step() != SQLITE_ROW) {
            return quell::Fail(failureOf(db));
        }
        // The checks run in this order, so a game that is unknown and also has a duplicate input
        // is reported as UnknownGame. Each early return has written nothing and leaves the
        // rollback to the Transaction's destructor.
        if (game.Integer(0) == 0) {
            return AddResult{.claim = Claim::UnknownGame};
        }
        if (game.Integer(1) != 0) {
            return AddResult{.claim = Claim::AlreadySent, .entry = game.Integer(1)};
        }
        if (game.Integer(2) != 0) {
            return AddResult{.claim = Claim::SameGameShown, .entry = game.Integer(2)};
        }
        Statement insert(db,
                         "INSERT INTO entries (game, initials, kills, ticks, date_ms, "
                         "input_digest, replay) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        insert.Bind(1, entry.game).Bind(2, entry.initials).Bind(3, entry.kills);
        insert.Bind(4, entry.ticks).Bind(5, entry.dateMs).Bind(6, entry.inputDigest);
        if (insert.Bind(7, entry.replay).Step() != SQLITE_DONE) {
            return quell::Fail(failureOf(db));
        }
        // last_insert_rowid is per connection, and this connection holds the write lock, so the
        // value is this insert's id.
        const int64_t id = sqlite3_last_insert_rowid(db);
        Statement rank(db,
                       "SELECT COUNT(*) + 1 FROM entries WHERE kills > ?1 OR (kills = ?1 AND "
                       "id < ?2)");
        // Counts the entries ranked above the new one inside the same transaction, so no other
        // writer's entry shifts the result. With kills 10 (id 1) and 7 (id 2) already stored, a
        // new entry with 7 kills and id 3 gets 1 + 1 + 1 = rank 3.
        if (rank.Bind(1, entry.kills).Bind(2, id).Step() != SQLITE_ROW) {
            return quell::Fail(failureOf(db));
        }
        const int64_t rankNow = rank.Integer(0);
        if (auto committed = transaction.Commit(); !committed) {
            return quell::Fail(committed.error());
        }
        return AddResult{.claim = Claim::Added, .entry = id, .rank = rankNow};
    }

    // Runs `work` on a pooled connection to the file that is at the database's path now. A file
    // gone from there makes every request fail until it is back; a file put back in its place
    // (restored from a backup) is opened afresh.
    template <typename T, typename Work>
    quell::Result<T> with(Work work) {
        // The file is stat'ed on every call. When it is gone, the pool is dropped and the call
        // fails without touching SQLite.
        const auto file = identityOf(path_);
        if (!file) {
            pool_.Drop();
            return quell::Fail(unavailable("the database file " + path_ + " is gone"));
        }
        auto connection = pool_.Take();
        // A connection opened on a file that has since been replaced still holds the old file
        // open, so its reads and writes would go there. On a mismatch the pool is dropped and a
        // connection is taken again.
        if (connection && (*connection)->file != *file) {
            pool_.Drop();
            connection = pool_.Take();
        }
        if (!connection) {
            return quell::Fail(connection.error());
        }
        auto result = work((*connection)->db);
        // The connection goes back to the pool whether work succeeded or failed.
        pool_.GiveBack(std::move(*connection));
        return result;
    }

    std::string path_;
    ConnectionPool<Connection> pool_;
};

}  // namespace

quell::Result<std::unique_ptr<Store>> OpenSqliteStore(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // is_directory also refuses a path that is not a folder, even when create_directories reported
    // no error.
    if (error || !std::filesystem::is_directory(folder)) {
        return quell::Fail(quell::Format("data folder %s cannot be used: %s", folder.c_str(),
                                         error ? error.message().c_str() : "not a folder"));
    }
    // Absolute, because the server later works from the game's folder.
    const std::string path =
        (std::filesystem::absolute(folder, error) / sqliteFileName).lexically_normal().string();
    // Only this first connection may create the file. The store's pooled connections open it
    // without SQLITE_OPEN_CREATE.
    auto first = openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!first) {
        return quell::Fail("database " + path + " cannot be opened: " + first.error().Text());
    }
    sqlite3* db = (*first)->db;
    // WAL mode is stored in the database file, so setting it once here holds for every later
    // connection.
    for (const char* setUp : {"PRAGMA journal_mode = WAL", schema}) {
        if (auto done = execute(db, setUp); !done) {
            return quell::Fail("database " + path + " cannot be set up: " + done.error().Text());
        }
    }
    return std::unique_ptr<Store>(std::make_unique<SqliteStore>(path));
}

}  // namespace scores
