// Nothing acknowledged is lost: a server killed outright in the middle of a load of submissions
// keeps, after a restart, every entry it answered 201 for, once, in a sound database; a database
// that goes away or fills the disk gives 503 and one log line, and the server goes on when it is
// back.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "common/version.h"
#include "game/rules_identity.h"
#include "replay/replay_file.h"
#include "server_process.h"

namespace scorestest {
namespace {

using nlohmann::json;

constexpr int submissions = 24;
// The server is killed once this many are acknowledged, with more on the way.
constexpr size_t killedAfter = 8;
constexpr int senders = 4;

std::string integrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        if (sqlite3_step(check) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        }
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return verdict;
}

size_t count(const std::string& text, const std::string& part) {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

TEST(ScoresDurability, EveryAcknowledgedEntrySurvivesAKillOnce) {
    // Different games, each the soldier stepping away from the orcs and standing: no orc reaches
    // him in this short time, so that the recording is its input alone.
    const auto identity = game::ThisGameIdentity();
    ASSERT_TRUE(identity);
    std::vector<std::vector<uint8_t>> replays;
    for (uint32_t i = 0; i < submissions; ++i) {
        replay::Replay still{
            .gameVersion = quell::versionText, .identity = *identity, .tickCount = 31 + i};
        still.outcome = {.orcsKilled = 0, .endTick = still.tickCount};
        still.runs = {{replay::HeldWalkLeft, 1 + i}, {0, 30}};
        replays.push_back(replay::Encode(still));
    }
    TempFolder data;
    auto server = ServerProcess::Start({"--data", data.Path(), "--rate-limit", "100000"});
    ASSERT_NE(server, nullptr);

    std::mutex lock;
    std::map<int64_t, size_t> acknowledged;  // entry -> the replay sent for it
    std::atomic<int> next = 0, sent = 0;
    std::vector<std::thread> threads;
    for (int s = 0; s < senders; ++s) {
        threads.emplace_back([&] {
            auto client = server->Client();
            for (int i = next++; i < submissions; i = next++) {
                auto game = client->Post("/api/games");
                if (!game || game->status != 201) {
                    return;
                }
                const auto& replay = replays[static_cast<size_t>(i)];
                ++sent;
                auto result = client->Post(
                    "/api/games/" + json::parse(game->body)["game"].get<std::string>() +
                        "/result?initials=K",
                    std::string(replay.begin(), replay.end()), "application/octet-stream");
                if (!result) {
                    return;  // killed in the middle
                }
                if (result->status == 201) {
                    const std::lock_guard<std::mutex> hold(lock);
                    acknowledged[json::parse(result->body)["entry"]] = static_cast<size_t>(i);
                }
            }
        });
    }
    const auto acknowledgedSoFar = [&] {
        const std::lock_guard<std::mutex> hold(lock);
        return acknowledged.size();
    };
    while (acknowledgedSoFar() < killedAfter && next < submissions) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(server->Stop(SIGKILL), 128 + SIGKILL);
    for (auto& thread : threads) {
        thread.join();
    }

    auto again = ServerProcess::Start({"--data", data.Path()});
    ASSERT_NE(again, nullptr);
    auto top = again->Client()->Get("/api/top?limit=100");
    ASSERT_TRUE(top);
    const json table = json::parse(top->body);
    std::map<int64_t, int> found;
    for (const auto& row : table) {
        ++found[row["entry"].get<int64_t>()];
    }
    for (const auto& [entry, replay] : acknowledged) {
        EXPECT_EQ(found[entry], 1) << "entry " << entry;
        auto file = again->Client()->Get("/api/entries/" + std::to_string(entry) + "/replay");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->body, std::string(replays[replay].begin(), replays[replay].end()));
    }
    std::printf("sent %d, acknowledged %zu, found after the restart %zu\n", sent.load(),
                acknowledged.size(), table.size());
    EXPECT_GT(acknowledged.size(), 0u);
    EXPECT_GE(table.size(), acknowledged.size());
    EXPECT_EQ(again->Stop(SIGTERM), 0);
    EXPECT_EQ(integrityOf(data.Path() + "/scores.sqlite3"), "ok");
}

TEST(ScoresDurability, AVanishedDatabaseGives503AndOneLineUntilItIsBack) {
    TempFolder data;
    auto server = ServerProcess::Start({"--data", data.Path()});
    ASSERT_NE(server, nullptr);
    auto client = server->Client();
    ASSERT_EQ(client->Post("/api/games")->status, 201);
    const std::string file = data.Path() + "/scores.sqlite3";
    std::filesystem::rename(file, file + ".away");
    for (int i = 0; i < 3; ++i) {
        auto health = client->Get("/health");
        ASSERT_TRUE(health);
        EXPECT_EQ(health->status, 503);
        EXPECT_FALSE(health->get_header_value("Retry-After").empty());
        EXPECT_EQ(client->Post("/api/games")->status, 503);
    }
    std::filesystem::rename(file + ".away", file);
    EXPECT_EQ(client->Get("/health")->status, 200);
    EXPECT_EQ(client->Post("/api/games")->status, 201);
    EXPECT_EQ(server->Stop(SIGTERM), 0);
    EXPECT_EQ(count(server->Log(), "The database does not answer"), 1u) << server->Log();
    EXPECT_EQ(count(server->Log(), "The database answers again"), 1u) << server->Log();
    EXPECT_EQ(integrityOf(file), "ok");
}

TEST(ScoresDurability, AFullDiskGives503AndTheServerGoesOnWhenThereIsRoom) {
    TempFolder data;
    auto server = ServerProcess::Start({"--data", data.Path(), "--rate-limit", "100000"});
    ASSERT_NE(server, nullptr);
    // The server may write no file past this size: its disk is full for it.
    rlimit full{256 * 1024, RLIM_INFINITY};
    ASSERT_EQ(::prlimit(server->Pid(), RLIMIT_FSIZE, &full, nullptr), 0);
    auto client = server->Client();
    int status = 201;
    int games = 0;
    for (; games < 1000 && status == 201; ++games) {
        status = client->Post("/api/games")->status;
    }
    EXPECT_EQ(status, 503) << "no write failed after " << games << " games";
    rlimit room{RLIM_INFINITY, RLIM_INFINITY};
    ASSERT_EQ(::prlimit(server->Pid(), RLIMIT_FSIZE, &room, nullptr), 0);
    EXPECT_EQ(client->Post("/api/games")->status, 201);
    EXPECT_EQ(server->Stop(SIGTERM), 0);
    EXPECT_EQ(count(server->Log(), "The database does not answer"), 1u) << server->Log();
    EXPECT_EQ(integrityOf(data.Path() + "/scores.sqlite3"), "ok");
}

}  // namespace
}  // namespace scorestest
