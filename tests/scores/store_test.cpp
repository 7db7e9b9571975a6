// Both homes of the scoreboard keep the same promises: ranks by kills and then by age, one entry a
// game, one game on the table once, games forgotten when they expire unsent. PostgreSQL is tried
// on the tests' throw-away cluster (postgres_url.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "scores/postgres_store.h"
#include "scores/sqlite_store.h"
#include "postgres_url.h"
#include "server_process.h"

namespace scorestest {
namespace {

using scores::Claim;
using scores::NewEntry;
using scores::Store;

// name picks the test-name suffix and marks the home that needs a cluster; open builds a store for
// the fixture's temporary folder.
struct Home {
    const char* name;
    std::function<std::unique_ptr<Store>(const std::string& folder)> open;
};

// The reason is dropped, because SetUp has already skipped when there is no URL.
std::string postgresUrl() {
    std::string ignored;
    return PostgresUrl(ignored);
}

class StoreHomes : public ::testing::TestWithParam<Home> {
  protected:
    void SetUp() override {
        std::string whyNot;
        if (std::string(GetParam().name) == "postgres" && PostgresUrl(whyNot).empty()) {
            GTEST_SKIP() << whyNot;
        }
        // A null store fails the test here, before any test body runs.
        store_ = GetParam().open(folder_.Path());
        ASSERT_NE(store_, nullptr);
    }
    // A fresh game ID for each run, so that runs on a shared database do not meet.
    std::string game(const std::string& name) { return name + runTag_ + std::string(16, '0'); }
    // The digest is derived from the game ID, so distinct games never look alike. The replay's
    // last byte carries the kills when they fit in a byte.
    NewEntry entry(const std::string& name, uint32_t kills) {
        return {.game = game(name),
                .initials = name.substr(0, 3),
                .kills = kills,
                .ticks = 600,
                .inputDigest = "digest-" + game(name),
                .replay = {1, 2, 3, kills < 256 ? static_cast<uint8_t>(kills) : uint8_t{0}},
                .dateMs = 1000};
    }

    TempFolder folder_;
    std::unique_ptr<Store> store_;
    // Mixes the test run's random seed with the fixture's address in decimal.
    std::string runTag_ = std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                              std::to_string(reinterpret_cast<uintptr_t>(this) % 100000);
};

TEST_P(StoreHomes, KeepsItsPromises) {
    const int64_t now = 10'000'000;
    for (const char* name : {"low", "mid", "top", "tie", "old"}) {
        // "old" begins at time 1 and the others at now, so only "old" falls before the cut-off of
        // 2 used later.
        ASSERT_TRUE(store_->BeginGame(game(name), name == std::string("old") ? 1 : now, 0));
    }
    // Ranks when committed: more kills higher, the earlier entry first for the same kills.
    const std::pair<const char*, uint32_t> sent[] = {{"mid", 3}, {"top", 9}, {"tie", 3},
                                                      {"low", 1}};
    // Worked through: mid (3) is first; top (9) goes above it; tie (3) comes after top and the
    // earlier mid, so 3rd; low (1) is 4th.
    const int64_t ranks[] = {1, 1, 3, 4};
    std::map<std::string, int64_t> entries;
    for (size_t i = 0; i < std::size(sent); ++i) {
        auto added = store_->AddEntry(entry(sent[i].first, sent[i].second));
        ASSERT_TRUE(added) << added.error().Text();
        EXPECT_EQ(added->claim, Claim::Added);
        EXPECT_EQ(added->rank, ranks[i]) << sent[i].first;
        entries[sent[i].first] = added->entry;
    }
    // Sending the same game again is refused as already sent.
    EXPECT_EQ(store_->AddEntry(entry("mid", 3))->claim, Claim::AlreadySent);
    auto copy = entry("old", 9);
    copy.inputDigest = entry("top", 9).inputDigest;
    auto same = store_->AddEntry(copy);
    // A different game with top's input digest is reported as the same game, pointing at top's
    // entry.
    EXPECT_EQ(same->claim, Claim::SameGameShown);
    EXPECT_EQ(same->entry, entries["top"]);
    // A game that was never begun is unknown.
    EXPECT_EQ(store_->AddEntry(entry("never", 5))->claim, Claim::UnknownGame);

    auto found = store_->FindGame(game("mid"));
    ASSERT_TRUE(found && *found);
    EXPECT_TRUE((*found)->sent);
    EXPECT_EQ((*found)->startedMs, now);
    auto replay = store_->ReplayOf(entries["tie"]);
    ASSERT_TRUE(replay && *replay);
    // The last byte 3 comes from tie's three kills.
    EXPECT_EQ(**replay, (std::vector<uint8_t>{1, 2, 3, 3}));
    // An entry ID far past any made here has no replay.
    EXPECT_FALSE(*store_->ReplayOf(entries["tie"] + 1000000));

    // An unsent game that began before the cut-off is forgotten as another begins.
    ASSERT_TRUE(store_->BeginGame(game("new"), now, 2));
    // "old" began at 1, before the cut-off, and was never sent. "mid" began at now and was sent,
    // so it stays.
    EXPECT_FALSE(*store_->FindGame(game("old")));
    EXPECT_TRUE(*store_->FindGame(game("mid")));
    EXPECT_TRUE(store_->Check());
}

TEST_P(StoreHomes, TheTableIsBestFirst) {
    for (uint32_t kills : {4u, 7u, 4u, 0u}) {
        // rand() keeps the two four-kill games apart, so that each is its own game.
        const std::string name = "t" + std::to_string(kills) + "-" + std::to_string(rand());
        ASSERT_TRUE(store_->BeginGame(game(name), 1, 0));
        ASSERT_TRUE(store_->AddEntry(entry(name, kills)));
    }
    auto table = store_->Top(100);
    ASSERT_TRUE(table);
    // A shared database may already hold rows from other runs, so only a lower bound on the count
    // is checked, and the order is checked pairwise.
    ASSERT_GE(table->size(), 4u);
    for (size_t i = 0; i < table->size(); ++i) {
        EXPECT_EQ((*table)[i].rank, static_cast<int64_t>(i) + 1);
        if (i > 0) {
            const auto& above = (*table)[i - 1];
            const auto& row = (*table)[i];
            // Ties on kills put the lower entry ID, the earlier one, above.
            EXPECT_TRUE(above.kills > row.kills ||
                        (above.kills == row.kills && above.entry < row.entry));
        }
    }
    EXPECT_EQ(store_->Top(2)->size(), 2u);
}

// The empty prefix and the name generator give suites named by the home, such as "sqlite" and
// "postgres".
INSTANTIATE_TEST_SUITE_P(
    , StoreHomes,
    ::testing::Values(Home{"sqlite",
                           [](const std::string& folder) {
                               // The SQLite store lives in the fixture's temporary folder; an
                               // error becomes null, which SetUp asserts against.
                               auto store = scores::OpenSqliteStore(folder);
                               return store ? std::move(*store) : nullptr;
                           }},
                      Home{"postgres",
                           [](const std::string&) {
                               // The folder is unused, and the store opens on the shared cluster's
                               // URL.
                               auto store = scores::OpenPostgresStore(postgresUrl());
                               return store ? std::move(*store) : nullptr;
                           }}),
    [](const ::testing::TestParamInfo<Home>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scorestest
