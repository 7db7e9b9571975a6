/*
 * Implements Store on PostgreSQL through libpqxx. OpenPostgresStore checks the URL's scheme,
 * connects once to create the tables, then returns a PostgresStore whose connections come from a
 * pool built on the same URL. Each store method runs its queries in one transaction through
 * with(), which turns any exception into a one-line error tagged ErrorUnavailable. Times come from
 * the database's clock, and adding an entry relies on row locks and unique keys so that concurrent
 * servers agree on the result.
 */
#include "scores/postgres_store.h"

#include <pqxx/pqxx>

#include "scores/connection_pool.h"

namespace scores {
namespace {

// The transaction-level advisory lock makes servers that start together run these statements one
// after another, and commit releases it. The UNIQUE game and input_digest columns are what
// addEntry's conflict handling depends on, and entries_by_rank matches the order used by Top and
// by the rank count.
constexpr const char* schema = R"(
SELECT pg_advisory_xact_lock(7316201);
CREATE TABLE IF NOT EXISTS games (
    id TEXT PRIMARY KEY,
    started_ms BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS games_by_start ON games (started_ms);
CREATE TABLE IF NOT EXISTS entries (
    id BIGSERIAL PRIMARY KEY,
    game TEXT NOT NULL UNIQUE,
    initials TEXT NOT NULL,
    kills BIGINT NOT NULL,
    ticks BIGINT NOT NULL,
    date_ms BIGINT NOT NULL,
    input_digest TEXT NOT NULL UNIQUE,
    replay BYTEA NOT NULL
);
CREATE INDEX IF NOT EXISTS entries_by_rank ON entries (kills DESC, id);
)";

// libpq's messages run over several lines; a log line is one.
std::string oneLine(const char* message) {
    std::string line;
    for (const char* c = message; *c != '\0'; ++c) {
        // Each run of newlines and tabs becomes one space, and trailing spaces are trimmed:
        // "ERROR:  x\nDETAIL:\ty\n" gives "ERROR:  x DETAIL: y", with the text's own spaces kept.
        if (*c == '\n' || *c == '\t') {
            if (!line.empty() && line.back() != ' ') {
                line.push_back(' ');
            }
        } else {
            line.push_back(*c);
        }
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

quell::Error failure(const std::exception& error) {
    return quell::Error("database: " + oneLine(error.what()), ErrorUnavailable);
}

quell::Result<std::unique_ptr<pqxx::connection>> connect(const std::string& url) {
    try {
        return std::make_unique<pqxx::connection>(url);
    } catch (const std::exception& error) {
        return quell::Fail(failure(error));
    }
}

class PostgresStore final : public Store {
  public:
    explicit PostgresStore(std::string url)
        : url_(std::move(url)), pool_([this] { return connect(url_); }) {}

    quell::Status BeginGame(const std::string& id, int64_t startedMs,
                            int64_t expiredBeforeMs) override {
        // The cleanup and the insert share one transaction: games older than expiredBeforeMs that
        // have no entry are deleted, and games with an entry are kept. The bool exists only to
        // fill with()'s result, and map turns it into a Status.
        return with<bool>([&](pqxx::work& work) {
                   work.exec_params(
                       "DELETE FROM games WHERE started_ms < $1 AND NOT EXISTS "
                       "(SELECT 1 FROM entries WHERE entries.game = games.id)",
                       expiredBeforeMs);
                   work.exec_params("INSERT INTO games (id, started_ms) VALUES ($1, $2)", id,
                                    startedMs);
                   return true;
               })
            .map([](bool) {});
    }

    quell::Result<std::optional<BegunGame>> FindGame(const std::string& id) override {
        return with<std::optional<BegunGame>>([&](pqxx::work& work) -> std::optional<BegunGame> {
            // $1 is bound once and used twice; sent is true as soon as any entry names this game.
            const auto rows = work.exec_params(
                "SELECT started_ms, EXISTS (SELECT 1 FROM entries WHERE game = $1) FROM games "
                "WHERE id = $1",
                id);
            if (rows.empty()) {
                return std::nullopt;
            }
            return BegunGame{.startedMs = rows[0][0].as<int64_t>(), .sent = rows[0][1].as<bool>()};
        });
    }

    quell::Result<AddResult> AddEntry(const NewEntry& entry) override {
        return with<AddResult>([&](pqxx::work& work) { return addEntry(work, entry); });
    }

    quell::Result<std::vector<TableRow>> Top(int limit) override {
        return with<std::vector<TableRow>>([&](pqxx::work& work) {
            // Ties in kills are ordered by id, so an earlier entry ranks above a later one with
            // the same kills; rank is the row's position, counted from 1.
            const auto rows = work.exec_params(
                "SELECT id, initials, kills, ticks, date_ms FROM entries ORDER BY kills DESC, id "
                "LIMIT $1",
                limit);
            std::vector<TableRow> table;
            for (const auto& row : rows) {
                table.push_back({.rank = static_cast<int64_t>(table.size()) + 1,
                                 .entry = row[0].as<int64_t>(),
                                 .initials = row[1].as<std::string>(),
                                 .kills = row[2].as<uint32_t>(),
                                 .ticks = row[3].as<uint32_t>(),
                                 .dateMs = row[4].as<int64_t>()});
            }
            return table;
        });
    }

    quell::Result<std::optional<std::vector<uint8_t>>> ReplayOf(int64_t entry) override {
        return with<std::optional<std::vector<uint8_t>>>(
            [&](pqxx::work& work) -> std::optional<std::vector<uint8_t>> {
                const auto rows =
                    work.exec_params("SELECT replay FROM entries WHERE id = $1", entry);
                if (rows.empty()) {
                    return std::nullopt;
                }
                const pqxx::binarystring bytes(rows[0][0]);
                return std::vector<uint8_t>(bytes.begin(), bytes.end());
            });
    }

    quell::Status Check() override {
        return with<bool>([](pqxx::work& work) {
                   work.exec("SELECT 1");
                   return true;
               })
            .map([](bool) {});
    }

    // The database server's clock, the one that every server sharing it reads.
    quell::Result<int64_t> NowMs() override {
        return with<int64_t>([](pqxx::work& work) {
            // clock_timestamp() is the time of the call, unlike now(), which stays fixed at the
            // transaction's start. The epoch seconds times 1000 are cast to bigint, which rounds
            // to the nearest millisecond.
            return work.exec("SELECT (extract(epoch FROM clock_timestamp()) * 1000)::bigint")[0][0]
                .as<int64_t>();
        });
    }

  private:
    static AddResult addEntry(pqxx::work& work, const NewEntry& entry) {
        // The game's row is locked until the commit: a second result for it, sent to another
        // server at the same moment, waits and then finds this entry.
        if (work.exec_params("SELECT 1 FROM games WHERE id = $1 FOR UPDATE", entry.game).empty()) {
            return {.claim = Claim::UnknownGame};
        }
        // ON CONFLICT DO NOTHING covers both unique keys, game and input_digest, so a clash
        // returns no row instead of aborting the transaction.
        const auto inserted = work.exec_params(
            "INSERT INTO entries (game, initials, kills, ticks, date_ms, input_digest, replay) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT DO NOTHING RETURNING id",
            entry.game, entry.initials, entry.kills, entry.ticks, entry.dateMs, entry.inputDigest,
            pqxx::binarystring(entry.replay.data(), entry.replay.size()));
        if (inserted.empty()) {
            // Finds the row the insert clashed with, preferring one of this same game because true
            // sorts first under DESC. A row of this game means AlreadySent; a matching input
            // digest under another game means SameGameShown.
            const auto same = work.exec_params(
                "SELECT id, game = $1 FROM entries WHERE game = $1 OR input_digest = $2 "
                "ORDER BY game = $1 DESC LIMIT 1",
                entry.game, entry.inputDigest);
            const bool sameGame = !same.empty() && same[0][1].as<bool>();
            return {.claim = sameGame ? Claim::AlreadySent : Claim::SameGameShown,
                    .entry = same.empty() ? 0 : same[0][0].as<int64_t>()};
        }
        const int64_t id = inserted[0][0].as<int64_t>();
        // Counts the entries ahead in Top's order, plus one. With entries of 15 and 12 kills
        // already there, a new 12 ranks 3, because the older 12 has the smaller id.
        const auto rank = work.exec_params(
            "SELECT COUNT(*) + 1 FROM entries WHERE kills > $1 OR (kills = $1 AND id < $2)",
            entry.kills, id);
        return {.claim = Claim::Added, .entry = id, .rank = rank[0][0].as<int64_t>()};
    }

    // Runs `work` in a transaction on a pooled connection, committed when `work` has not
    // committed it; a connection that failed is closed rather than kept, so that the next request
    // connects afresh once the database is back.
    template <typename T, typename Work>
    quell::Result<T> with(Work work) {
        auto connection = pool_.Take();
        if (!connection) {
            return quell::Fail(connection.error());
        }
        try {
            T result;
            {
                // The transaction is scoped so that it ends before the connection returns to the
                // pool. When work or commit throws, it is destroyed uncommitted, which pqxx treats
                // as an abort.
                pqxx::work transaction(**connection);
                result = work(transaction);
                transaction.commit();
            }
            pool_.GiveBack(std::move(*connection));
            return result;
        } catch (const pqxx::broken_connection& error) {
            // The database went away: every idle connection is as dead as this one.
            pool_.Drop();
            return quell::Fail(failure(error));
        } catch (const std::exception& error) {
            // The connection is not given back here either; it closes when connection goes out of
            // scope, while the idle ones stay pooled.
            return quell::Fail(failure(error));
        }
    }

    std::string url_;
    ConnectionPool<pqxx::connection> pool_;
};

}  // namespace

std::string WithoutPassword(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t at = url.find('@', scheme == std::string::npos ? 0 : scheme + 3);
    if (scheme == std::string::npos || at == std::string::npos) {
        return url;
    }
    const size_t colon = url.find(':', scheme + 3);
    // A colon after the @ belongs to the host's port, not to a password.
    if (colon == std::string::npos || colon > at) {
        return url;
    }
    return url.substr(0, colon + 1) + "***" + url.substr(at);
}

quell::Result<std::unique_ptr<Store>> OpenPostgresStore(const std::string& url) {
    if (!url.starts_with("postgresql://") && !url.starts_with("postgres://")) {
        return quell::Fail("database URL " + WithoutPassword(url) +
                           " cannot be used: it must begin with postgresql://");
    }
    // This first connection serves only to create the schema and closes when the function returns;
    // the store opens its own connections through the pool.
    auto connection = connect(url);
    if (!connection) {
        return quell::Fail("database " + WithoutPassword(url) +
                           " cannot be used: " + connection.error().Text());
    }
    try {
        pqxx::work work(**connection);
        work.exec(schema);
        work.commit();
    } catch (const std::exception& error) {
        return quell::Fail("database " + WithoutPassword(url) +
                           " cannot be set up: " + failure(error).Text());
    }
    return std::unique_ptr<Store>(std::make_unique<PostgresStore>(url));
}

}  // namespace scores
