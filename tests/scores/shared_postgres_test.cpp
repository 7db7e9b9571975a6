// Two servers sharing one PostgreSQL database, as behind a load balancer: results sent to either,
// the same game sent to both at once, one server killed in the middle and started again. No entry
// acknowledged is lost, none is doubled, and both serve the same table in the same order.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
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

// libfaketime, which moves the clock of the process it is loaded into.
constexpr const char* fakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1";

// A server whose own clock runs a minute ahead: the sanitizers let the library be loaded first.
std::unique_ptr<ServerProcess> startMinuteAhead(const std::string& url) {
    setenv("LD_PRELOAD", fakeTimeLibrary, 1);
    setenv("FAKETIME", "+60s", 1);
    const std::string sanitizer = std::string(std::getenv("ASAN_OPTIONS") != nullptr
                                                  ? std::getenv("ASAN_OPTIONS")
                                                  : "") +
                                  ":verify_asan_link_order=0";
    setenv("ASAN_OPTIONS", sanitizer.c_str(), 1);
    auto server = ServerProcess::Start({"--database", url, "--rate-limit", "100000"});
    unsetenv("LD_PRELOAD");
    unsetenv("FAKETIME");
    return server;
}

// A game begun on one server and sent to another is timed on the database's clock alone: a
// server whose clock runs ahead neither lets a game sent too soon in, nor turns away one that took
// its time.
TEST(ScoresSharedPostgres, GamesAreTimedOnTheDatabaseClock) {
    std::string whyNot;
    const std::string url = PostgresUrl(whyNot);
    if (url.empty()) {
        GTEST_SKIP() << whyNot;
    }
    ASSERT_EQ(access(fakeTimeLibrary, R_OK), 0)
        << fakeTimeLibrary << " is missing: scripts/install-deps installs faketime";
    auto onTime = ServerProcess::Start({"--database", url, "--rate-limit", "100000"});
    auto ahead = startMinuteAhead(url);
    ASSERT_NE(onTime, nullptr);
    ASSERT_NE(ahead, nullptr);
    // Four-second games, longer than the network's leeway, that no other test sends.
    const auto soonGame = RecordedGame({{replay::HeldSwing, 1}, {0, 239}});
    const auto patientGame = RecordedGame({{replay::HeldSwing, 2}, {0, 238}});
    const auto begin = [](const ServerProcess& server) {
        auto begun = server.Client()->Post("/api/games", "", "application/json");
        EXPECT_TRUE(begun && begun->status == 201);
        return begun ? json::parse(begun->body).value("game", std::string()) : std::string();
    };
    const auto send = [](const ServerProcess& server, const std::string& game,
                         const std::vector<uint8_t>& replay) {
        return server.Client()->Post("/api/games/" + game + "/result?initials=CLK",
                                     std::string(replay.begin(), replay.end()),
                                     "application/octet-stream");
    };

    const std::string soon = begin(*onTime);
    auto tooSoon = send(*ahead, soon, soonGame);
    ASSERT_TRUE(tooSoon);
    EXPECT_EQ(tooSoon->status, 422) << tooSoon->body;
    EXPECT_NE(tooSoon->body.find("the game lasts 4.0 s"), std::string::npos) << tooSoon->body;

    const std::string patient = begin(*ahead);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    auto inTime = send(*onTime, patient, patientGame);
    ASSERT_TRUE(inTime);
    EXPECT_EQ(inTime->status, 201) << inTime->body;

    EXPECT_EQ(onTime->Stop(SIGTERM), 0);
    EXPECT_EQ(ahead->Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace scorestest
