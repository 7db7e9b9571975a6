// The scoreboard's API against a real server on a free loopback port: every answer the API
// table promises, and the cheats it refuses, each with its reason.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "replay/replay_file.h"
#include "server_process.h"

namespace scorestest {
namespace {

using nlohmann::json;

// Short games, genuine recordings made by playing these controls: quick enough that the server's
// start-time check lets them in at once, and each a different game.
std::vector<uint8_t> standingGame(uint32_t ticks) { return RecordedGame({{0, ticks}}); }

// A game in which the soldier walks into the orc coming from the right and takes its blows.
std::vector<std::pair<uint8_t, uint32_t>> intoTheOrc() {
    return {{replay::HeldWalkRight, 30}, {0, 70}};
}

class ScoresApi : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        data_ = new TempFolder();
        server_ = ServerProcess::Start({"--data", data_->Path(), "--rate-limit", "100000"})
                      .release();
    }
    static void TearDownTestSuite() {
        if (server_ != nullptr) {
            EXPECT_EQ(server_->Stop(SIGTERM), 0) << server_->Log();
        }
        delete server_;
        delete data_;
    }
    void SetUp() override { ASSERT_NE(server_, nullptr); }

    static std::string beginGame() {
        auto answer = server_->Client()->Post("/api/games");
        EXPECT_TRUE(answer && answer->status == 201);
        return answer ? json::parse(answer->body).value("game", "") : "";
    }
    static httplib::Result send(const std::string& game, const std::string& initials,
                                const std::vector<uint8_t>& replay) {
        return server_->Client()->Post(
            "/api/games/" + game + "/result?initials=" + initials,
            std::string(replay.begin(), replay.end()), "application/octet-stream");
    }

    static TempFolder* data_;
    static ServerProcess* server_;
};
TempFolder* ScoresApi::data_ = nullptr;
ServerProcess* ScoresApi::server_ = nullptr;

TEST_F(ScoresApi, AGameBeginsWithALongSingleUseId) {
    auto answer = server_->Client()->Post("/api/games");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 201);
    const json body = json::parse(answer->body);
    EXPECT_EQ(body.at("game").get<std::string>().size(), 32u);
    EXPECT_TRUE(body.contains("rules"));
    EXPECT_TRUE(body.contains("art"));
    EXPECT_NE(body.at("game"), json::parse(server_->Client()->Post("/api/games")->body)["game"]);
}

TEST_F(ScoresApi, AnEntryIsRankedShownAndItsReplayServed) {
    const auto replay = standingGame(90);
    const std::string game = beginGame();
    auto sent = send(game, "AB1", replay);
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->status, 201) << sent->body;
    const json entry = json::parse(sent->body);
    EXPECT_GE(entry.at("rank").get<int>(), 1);
    EXPECT_EQ(entry.at("kills"), 0);

    auto top = server_->Client()->Get("/api/top?limit=100");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->status, 200);
    const json table = json::parse(top->body);
    const auto row = std::find_if(table.begin(), table.end(),
                                  [&](const json& r) { return r["entry"] == entry["entry"]; });
    ASSERT_NE(row, table.end()) << top->body;
    EXPECT_EQ((*row)["initials"], "AB1");
    EXPECT_EQ((*row)["ticks"], 90);
    EXPECT_EQ((*row)["rank"], entry["rank"]);
    EXPECT_TRUE((*row)["date"].get<std::string>().ends_with("Z"));

    auto file = server_->Client()->Get("/api/entries/" + entry["entry"].dump() + "/replay");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    EXPECT_EQ(file->body, std::string(replay.begin(), replay.end()));
}

TEST_F(ScoresApi, CheatsAreRefusedWithTheirReason) {
    const auto genuine = RecordedGame(intoTheOrc());
    auto parsed = replay::Decode(genuine);
    ASSERT_TRUE(parsed && !parsed->events.empty()) << "the orc never reached the soldier";
    auto edited = *parsed;
    // One control flipped: the soldier does not step in the first tick.
    edited.runs.front().ticks -= 1;
    edited.runs.insert(edited.runs.begin(), replay::InputRun{0, 1});
    auto moreKills = *parsed;
    moreKills.outcome.orcsKilled += 3;
    auto otherRules = *parsed;
    otherRules.identity->rules += 1;
    // The same input with its first run cut in two, which the game never writes.
    auto cutInTwo = *parsed;
    ASSERT_GE(cutInTwo.runs.front().ticks, 2U);
    cutInTwo.runs.front().ticks -= 1;
    cutInTwo.runs.insert(cutInTwo.runs.begin(), replay::InputRun{cutInTwo.runs.front().held, 1});

    const std::string edit = beginGame(), claim = beginGame(), rules = beginGame();
    const std::string twice = beginGame(), other = beginGame(), cut = beginGame();
    ASSERT_EQ(send(twice, "TWO", genuine)->status, 201);
    struct Cheat {
        const char* name;
        std::string game;
        std::vector<uint8_t> replay;
        int status;
        std::string reason;
    };
    const Cheat cheats[] = {
        {"an edited replay", edit, replay::Encode(edited), 422, "first difference at tick"},
        {"sent too soon", beginGame(), RecordedGame({{0, 400}}), 422, "the game lasts 6.7 s"},
        {"a game ID used twice", twice, standingGame(80), 409, "already sent its result"},
        {"another game's ID", other, genuine, 409, "on the table already"},
        {"another game with a run cut in two", cut, replay::Encode(cutInTwo), 409,
         "on the table already"},
        {"a replay of other rules", rules, replay::Encode(otherRules), 422,
         "recorded under rules " + std::to_string(otherRules.identity->rules)},
        {"kills the replay does not give", claim, replay::Encode(moreKills), 422,
         "first difference"},
        {"an unknown game", std::string(32, 'a'), genuine, 404, "no such game"},
    };
    for (const auto& cheat : cheats) {
        auto answer = send(cheat.game, "CHT", cheat.replay);
        ASSERT_TRUE(answer) << cheat.name;
        EXPECT_EQ(answer->status, cheat.status) << cheat.name << ": " << answer->body;
        EXPECT_NE(json::parse(answer->body).value("error", "").find(cheat.reason),
                  std::string::npos)
            << cheat.name << ": " << answer->body;
        std::printf("%-32s %d %s\n", cheat.name, answer->status, answer->body.c_str());
    }
}

TEST_F(ScoresApi, BadRequestsAreRefusedAndTheServerGoesOn) {
    const auto replay = standingGame(60);
    struct Case {
        const char* name;
        std::string request;
        int status;
    };
    const std::string game = beginGame();
    const std::string post = "POST /api/games/" + game + "/result?initials=";
    const auto withBody = [](const std::string& head, const std::string& body) {
        return head + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/octet-stream\r\n"
                      "Content-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    const std::string body(replay.begin(), replay.end());
    const Case cases[] = {
        {"initials too long", withBody(post + "ABCD", body), 400},
        {"initials in lower case", withBody(post + "ab", body), 400},
        {"initials empty", withBody(post, body), 400},
        {"initials with a NUL", withBody(post + "A%00", body), 400},
        {"initials with a quote", withBody(post + "A%22", body), 400},
        {"no initials", withBody("POST /api/games/" + game + "/result", body), 400},
        {"a game ID out of the path", withBody("POST /api/games/..%2F..%2Fx/result?initials=A",
                                               body), 404},
        {"a body that is no replay", withBody(post + "ABC", "hello"), 422},
        {"a body over 1 MiB", withBody(post + "ABC", std::string((1 << 20) + 1, 'x')), 413},
        {"another content type", "POST /api/games/" + game + "/result?initials=A HTTP/1.1\r\n"
                                 "Content-Type: text/plain\r\nContent-Length: 1\r\n\r\nx", 400},
        {"limit 0", "GET /api/top?limit=0 HTTP/1.1\r\n\r\n", 400},
        {"limit 101", "GET /api/top?limit=101 HTTP/1.1\r\n\r\n", 400},
        {"limit not a number", "GET /api/top?limit=1e3 HTTP/1.1\r\n\r\n", 400},
        {"limit far too large", "GET /api/top?limit=99999999999999999999 HTTP/1.1\r\n\r\n", 400},
        {"entry 0", "GET /api/entries/0/replay HTTP/1.1\r\n\r\n", 404},
        {"entry not a number", "GET /api/entries/-1/replay HTTP/1.1\r\n\r\n", 404},
        {"no such entry", "GET /api/entries/987654321/replay HTTP/1.1\r\n\r\n", 404},
        {"a path out of the root", "GET /../../../etc/passwd HTTP/1.1\r\n\r\n", 404},
        {"an escaped path out", "GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\n\r\n", 404},
        {"a header far too long", "GET /health HTTP/1.1\r\nX: " + std::string(100000, 'a') +
                                      "\r\n\r\n", 400},
        // No answer until the server's read timeout, which then closes the connection.
        {"a negative length", "POST /api/games HTTP/1.1\r\nContent-Length: -5\r\n\r\n", 0},
        {"a length past the end", withBody(post + "ABC", body).substr(0, 80) + "", 0},
        {"a broken chunk", "POST /api/games/" + game + "/result?initials=A HTTP/1.1\r\n"
                           "Transfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n", 400},
        {"a request line of nonsense", "\x01\x02\x03 \xff\xfe\r\n\r\n", 400},
        {"an unknown method", "BREW /api/top HTTP/1.1\r\n\r\n", 400},
    };
    for (const auto& bad : cases) {
        EXPECT_EQ(RawStatus(server_->Port(), bad.request), bad.status) << bad.name;
    }
    auto health = server_->Client()->Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

TEST_F(ScoresApi, TooManyRequestsFromOneAddressWaitTheirTurn) {
    TempFolder data;
    auto limited = ServerProcess::Start({"--data", data.Path(), "--rate-limit", "3"});
    ASSERT_NE(limited, nullptr);
    auto client = limited->Client();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(client->Post("/api/games")->status, 201);
    }
    auto refused = client->Post("/api/games");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429);
    EXPECT_GE(std::stoi(refused->get_header_value("Retry-After")), 1);
    EXPECT_EQ(client->Get("/api/top")->status, 200) << "reading the table is not limited";
    EXPECT_EQ(limited->Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace scorestest
