// Two servers sharing one PostgreSQL database, as behind a load balancer: results sent to either,
// the same game sent to both at once, one server killed in the middle and started again. No entry
// acknowledged is lost, none is doubled, and both serve the same table in the same order.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "common/version.h"
#include "game/rules_identity.h"
#include "postgres_url.h"
#include "replay/replay_file.h"
#include "server_process.h"

namespace scorestest {
namespace {

using nlohmann::json;

constexpr uint32_t games = 8;

TEST(ScoresSharedPostgres, TwoServersLoseAndDoubleNothing) {
    std::string whyNot;
    const std::string url = PostgresUrl(whyNot);
    if (url.empty()) {
        GTEST_SKIP() << whyNot;
    }
    const auto identity = game::ThisGameIdentity();
    ASSERT_TRUE(identity);
    // Games no other test sends: the soldier steps right for a moment and stands, before any orc
    // reaches him.
    std::vector<std::string> replays;
    for (uint32_t i = 0; i < games; ++i) {
        replay::Replay still{
            .gameVersion = quell::versionText, .identity = *identity, .tickCount = 2 + i};
        still.outcome = {.orcsKilled = 0, .endTick = still.tickCount};
        still.runs = {{replay::HeldWalkRight, 1}, {0, 1 + i}};
        const auto bytes = replay::Encode(still);
        replays.emplace_back(bytes.begin(), bytes.end());
    }
    std::unique_ptr<ServerProcess> servers[2];
    for (auto& server : servers) {
        server = ServerProcess::Start({"--database", url, "--rate-limit", "100000"});
        ASSERT_NE(server, nullptr);
    }

    // Each game is begun on one server and its result sent to both at the same moment.
    std::mutex lock;
    std::map<int64_t, int> acknowledged;  // entry -> how many 201s named it
    int created = 0;
    for (uint32_t i = 0; i < games; ++i) {
        auto begun = servers[i % 2]->Client()->Post("/api/games", "", "application/json");
        ASSERT_TRUE(begun && begun->status == 201);
        const std::string path = "/api/games/" + json::parse(begun->body)["game"].get<std::string>() +
                                 "/result?initials=PG";
        std::thread racers[2];
        for (int s = 0; s < 2; ++s) {
            racers[s] = std::thread([&, s] {
                auto sent = servers[s]->Client()->Post(path, replays[i], "application/octet-stream");
                if (sent && sent->status == 201) {
                    const std::lock_guard<std::mutex> hold(lock);
                    ++acknowledged[json::parse(sent->body)["entry"].get<int64_t>()];
                }
            });
        }
        for (auto& racer : racers) {
            racer.join();
        }
        ++created;
        if (i == games / 2) {
            // One server dies in the middle; the other goes on, and it comes back.
            EXPECT_EQ(servers[0]->Stop(SIGKILL), 128 + SIGKILL);
            servers[0] = ServerProcess::Start({"--database", url, "--rate-limit", "100000"});
            ASSERT_NE(servers[0], nullptr);
        }
    }
    EXPECT_EQ(acknowledged.size(), static_cast<size_t>(created)) << "one entry for each game";
    const json tables[2] = {json::parse(servers[0]->Client()->Get("/api/top?limit=100")->body),
                            json::parse(servers[1]->Client()->Get("/api/top?limit=100")->body)};
    EXPECT_EQ(tables[0], tables[1]);
    std::map<int64_t, int> found;
    for (size_t i = 0; i < tables[0].size(); ++i) {
        EXPECT_EQ(tables[0][i]["rank"], i + 1);
        ++found[tables[0][i]["entry"].get<int64_t>()];
    }
    for (const auto& [entry, times] : acknowledged) {
        EXPECT_EQ(times, 1) << "entry " << entry << " acknowledged twice";
        EXPECT_EQ(found[entry], 1) << "entry " << entry;
    }
    for (auto& server : servers) {
        EXPECT_EQ(server->Stop(SIGTERM), 0);
    }
}

}  // namespace
}  // namespace scorestest
