// The server's command line: help, usage errors (2), what it cannot use (1, with a line that says
// why), and a stop by signal that finishes and exits 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "server_process.h"

namespace scorestest {
namespace {

TEST(ScoresCommandLine, ExitsAsItsUsageSays) {
    TempFolder folder;
    const std::string file = folder.Path() + "/a-file";
    std::ofstream(file) << "x";
    auto busy = ServerProcess::Start({"--data", folder.Path()});
    ASSERT_NE(busy, nullptr);
    const std::string taken = "127.0.0.1:" + std::to_string(busy->Port());
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {{"--help"}, 0, "usage: quellbrook-scores"},
        {{"--version"}, 0, "quellbrook-scores "},
        {{"--bogus"}, 2, "unknown argument: --bogus"},
        {{"--data"}, 2, "--data needs a value"},
        {{"--listen", "8080"}, 2, "--listen needs HOST:PORT"},
        {{"--listen", "127.0.0.1:70000"}, 2, "--listen needs HOST:PORT"},
        {{"--rate-limit", "0"}, 2, "--rate-limit needs"},
        {{"--data", "x", "--database", "postgresql://h/d"}, 2, "exclude each other"},
        {{"--data", file}, 1, "cannot be used"},
        {{"--data", file + "/below"}, 1, "cannot be used"},
        {{"--database", "mysql://user:secret@h/d"}, 1, "must begin with postgresql://"},
        {{"--database", "postgresql://user:secret@127.0.0.1:1/d"}, 1, "cannot be used"},
        {{"--data", folder.Path(), "--listen", taken}, 1, "cannot listen on"},
        {{"--data", folder.Path(), "--listen", "203.0.113.9:8080"}, 1, "cannot listen on"},
        {{"--data", folder.Path(), "--game", folder.Path()}, 1, "no game data"},
        {{"--data", folder.Path(), "--web", file}, 1, "not a folder"},
    };
    for (const auto& c : cases) {
        const Ran ran = RunScores(c.arguments);
        EXPECT_EQ(ran.status, c.status) << c.arguments[0] << "\n" << ran.output;
        EXPECT_NE(ran.output.find(c.says), std::string::npos) << ran.output;
        EXPECT_EQ(ran.output.find("secret"), std::string::npos) << "a password shown: "
                                                                 << ran.output;
    }
    EXPECT_EQ(busy->Stop(SIGINT), 0);
}

TEST(ScoresCommandLine, StaticFilesComeOnlyFromUnderWeb) {
    TempFolder data, web;
    std::ofstream(web.Path() + "/index.html") << "<title>Quellbrook</title>";
    std::ofstream(data.Path() + "/secret.txt") << "secret";
    auto server = ServerProcess::Start({"--data", data.Path(), "--web", web.Path()});
    ASSERT_NE(server, nullptr);
    auto index = server->Client()->Get("/");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->status, 200);
    EXPECT_NE(index->body.find("Quellbrook"), std::string::npos);
    const std::string outside = std::filesystem::path(data.Path()).filename().string();
    for (const std::string& path :
         {"/../" + outside + "/secret.txt", "/%2e%2e/" + outside + "/secret.txt",
          "/..%2f" + outside + "%2fsecret.txt", "/....//" + outside + "/secret.txt"}) {
        const int status = RawStatus(server->Port(), "GET " + path + " HTTP/1.1\r\n\r\n");
        EXPECT_TRUE(status == 400 || status == 404) << path << ": " << status;
    }
    EXPECT_EQ(server->Client()->Get("/api/top")->status, 200);
    EXPECT_EQ(server->Stop(SIGTERM), 0);
}

// The server works from the game's folder; a data folder typed relative to where it was started
// must still be the one it keeps its scores in.
TEST(ScoresCommandLine, ARelativeDataFolderIsTheOneTyped) {
    TempFolder data;
    const auto testsFolder = std::filesystem::current_path();
    const std::filesystem::path dataPath = data.Path();
    std::filesystem::current_path(dataPath.parent_path());
    auto server = ServerProcess::Start({"--data", dataPath.filename().string()});
    std::filesystem::current_path(testsFolder);
    ASSERT_NE(server, nullptr);
    auto begun = server->Client()->Post("/api/games");
    ASSERT_TRUE(begun);
    EXPECT_EQ(begun->status, 201) << begun->body << server->Log();
    EXPECT_EQ(server->Client()->Get("/api/top")->status, 200);
    EXPECT_TRUE(std::filesystem::exists(data.Path() + "/scores.sqlite3"));
    EXPECT_EQ(server->Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace scorestest
