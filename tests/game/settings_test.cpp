// What the game remembers, against every kind of file it may find in its place: good settings
// come back; anything damaged, foreign or unreadable gives the defaults for what cannot be read
// and one line naming the file, without blocking or crashing, and the file stays as found until
// the game next saves. A FIFO that blocked would hang the test: ctest's timeout is the guard.
#include "game/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "working_dir_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Expected {
    int64_t best = 0;
    bool muted = false;
    bool fullscreen = false;
};

void expectSettings(const game::Settings& got, const Expected& want) {
    EXPECT_EQ(got.best, want.best);
    EXPECT_EQ(got.muted, want.muted);
    EXPECT_EQ(got.fullscreen, want.fullscreen);
}

TEST(ParseSettingsTest, ReadsWhatItCanAndNamesTheFirstFault) {
    struct Case {
        std::string text;
        Expected want;
        std::string fault;
    };
    const std::vector<Case> cases = {
        {"", {}, ""},
        {"best=7\nmuted=1\nfullscreen=1\n", {7, true, true}, ""},
        {"fullscreen=1\r\n\r\nbest=12", {12, false, true}, ""},
        {"best=1000000000\n", {1'000'000'000, false, false}, ""},
        {"best=1000000001\nmuted=1\n", {0, true, false}, "bad value for best"},
        {"best=-3\n", {}, "bad value for best"},
        {"best=+3\n", {}, "bad value for best"},
        {"best= 3\n", {}, "bad value for best"},
        {"best=99999999999999999999999\n", {}, "bad value for best"},
        {"muted=2\nbest=4\n", {4, false, false}, "bad value for muted"},
        {"fullscreen=yes\n", {}, "bad value for fullscreen"},
        {"colour=red\nbest=4\n", {4, false, false}, "unknown key 'colour'"},
        {"best 4\n", {}, "a line without '='"},
        {std::string("best=4\n\0\x01\xff", 10), {}, "not a text file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const game::ParsedSettings parsed = game::ParseSettings(c.text);
        expectSettings(parsed.settings, c.want);
        EXPECT_EQ(parsed.fault, c.fault);
    }
}

// The scoreboard and the last initials: kept only when the game could use them, and written only
// once set, so that a file of a player without a scoreboard stays as it was.
TEST(ParseSettingsTest, TheScoreboardAndInitialsAreReadOnlyWhenUsable) {
    const struct {
        std::string text;
        std::string scores, initials, fault;
    } cases[] = {
        {"scores=https://s.example\ninitials=ZOE\n", "https://s.example", "ZOE", ""},
        {"scores=file:///etc/passwd\ninitials=Z0\n", "", "Z0", "bad value for scores"},
        {"scores=http://a\ninitials=zoe\n", "http://a", "", "bad value for initials"},
        {"initials=ABCD\n", "", "", "bad value for initials"},
    };
    for (const auto& c : cases) {
        const auto parsed = game::ParseSettings(c.text);
        EXPECT_EQ(parsed.settings.scores, c.scores) << c.text;
        EXPECT_EQ(parsed.settings.initials, c.initials) << c.text;
        EXPECT_EQ(parsed.fault, c.fault) << c.text;
    }
    EXPECT_EQ(game::FormatSettings({.best = 2}), "best=2\nmuted=0\nfullscreen=0\n");
    const game::Settings chosen{.scores = "http://127.0.0.1:8080", .initials = "AL"};
    const auto back = game::ParseSettings(game::FormatSettings(chosen));
    EXPECT_EQ(back.fault, "");
    EXPECT_EQ(back.settings.scores, chosen.scores);
    EXPECT_EQ(back.settings.initials, chosen.initials);
}

TEST(ParseSettingsTest, WhatIsWrittenReadsBackTheSame) {
    const game::Settings settings{.best = 123, .muted = true, .fullscreen = false};
    const auto parsed = game::ParseSettings(game::FormatSettings(settings));
    EXPECT_EQ(parsed.fault, "");
    expectSettings(parsed.settings, {123, true, false});
}

class SettingsFileTest : public gametest::InWorkingDir {
  protected:
    static std::string folder() { return (fs::current_path() / "").string(); }
    static std::string path() { return folder() + "settings.ini"; }
    static std::string textOf(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static game::SettingsStore open(const quell::Result<std::string>& where, std::string& logged) {
        testing::internal::CaptureStderr();
        game::SettingsStore store = game::OpenSettings(where);
        logged = testing::internal::GetCapturedStderr();
        return store;
    }
};

// Each kind of file in the settings' place: what is read, and the one line it gives.
TEST_F(SettingsFileTest, EachDamagedFileGivesDefaultsAndOneLineNamingIt) {
    struct Case {
        const char* name;
        std::function<void()> make;
        Expected want;
        std::string line;  // empty: nothing logged
    };
    const auto write = [](std::string bytes) {
        return [bytes] { std::ofstream(path(), std::ios::binary) << bytes; };
    };
    const std::vector<Case> cases = {
        {"missing", [] {}, {}, ""},
        {"good", write("best=9\nmuted=1\nfullscreen=1\n"), {9, true, true}, ""},
        {"binary",
         write(std::string("\x7f"
                           "ELF\0\0\x02",
                           7)),
         {},
         "Settings: not a text file in " + path() + "; the defaults stand for what cannot be read"},
        {"unknown key",
         write("best=3\nvolume=11\n"),
         {3, false, false},
         "Settings: unknown key 'volume' in " + path() +
             "; the defaults stand for what cannot be read"},
        {"out of range",
         write("best=77777777777\nfullscreen=1\n"),
         {0, false, true},
         "Settings: bad value for best in " + path() +
             "; the defaults stand for what cannot be read"},
        {"folder",
         [] { fs::create_directory(path()); },
         {},
         "Settings: cannot read them (read " + path() +
             ": Is a directory); starting with the "
             "defaults"},
        {"FIFO",
         [] { ASSERT_EQ(mkfifo(path().c_str(), 0600), 0); },
         {},
         "Settings: cannot read them (read " + path() +
             ": not a regular file); starting with "
             "the defaults"},
        {"huge",
         [] {
             std::ofstream{path()};
             fs::resize_file(path(), uint64_t{1} << 32);  // sparse: no disk space taken
         },
         {},
         "Settings: cannot read them (read " + path() + ": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove_all(path(), ignored);
        ASSERT_NO_FATAL_FAILURE(c.make());
        const bool existed = fs::exists(fs::symlink_status(path()));
        const auto before = existed && fs::is_regular_file(path()) && fs::file_size(path()) < 100
                                ? textOf(path())
                                : std::string();
        std::string logged;
        const game::SettingsStore store = open(folder(), logged);
        expectSettings(store.settings, c.want);
        EXPECT_EQ(store.path, path());
        const auto lines = gamefixture::LoggedLines(logged);
        if (c.line.empty()) {
            EXPECT_TRUE(lines.empty()) << logged;
        } else {
            ASSERT_EQ(lines.size(), 1U) << logged;
            EXPECT_EQ(lines[0].substr(0, c.line.size()), c.line);
        }
        // Left as found: only a save replaces it.
        if (!before.empty()) {
            EXPECT_EQ(textOf(path()), before);
        }
    }
}

TEST_F(SettingsFileTest, ASaveReplacesADamagedFileWithAGoodOne) {
    std::ofstream(path(), std::ios::binary) << "best=\x01\x02garbage";
    std::string logged;
    game::SettingsStore store = open(folder(), logged);
    store.settings.best = 6;
    game::SaveSettings(store);
    EXPECT_EQ(textOf(path()), "best=6\nmuted=0\nfullscreen=0\n");
}

// No folder to keep them in (a read-only home): one line, and the settings last for the run.
// A save that fails (a folder where the file should be) is logged once, whatever follows.
TEST_F(SettingsFileTest, NowhereToKeepThemLogsOnceAndPlaysOn) {
    std::string logged;
    game::SettingsStore store = open(quell::Fail("Couldn't create directory"), logged);
    auto lines = gamefixture::LoggedLines(logged);
    ASSERT_EQ(lines.size(), 1U) << logged;
    EXPECT_EQ(lines[0],
              "Settings: no folder to keep them in (Couldn't create directory); they last for "
              "this run only");
    store.settings.best = 3;
    testing::internal::CaptureStderr();
    game::SaveSettings(store);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    fs::create_directory(path());
    store = open(folder(), logged);
    store.settings.best = 4;
    testing::internal::CaptureStderr();
    game::SaveSettings(store);
    game::SaveSettings(store);
    lines = gamefixture::LoggedLines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].substr(0, 24), "Settings: cannot save th");
    EXPECT_NE(lines[0].find(path()), std::string::npos) << lines[0];
    EXPECT_TRUE(fs::is_directory(path()));
}

}  // namespace
