/*
 * Checks game::ParseCommandLine against tables of argument lists, each given without the program's
 * name, and the result each should give: either the fields of the parsed line or the exact text of
 * the refusal. The three tables cover the plain switches, the recording and replay options with
 * their files and speed, and the scoreboard address, which game::ScoreboardAddress is also checked
 * on directly. Every table runs the same way: a refusal must match its message word for word, and
 * an accepted line must match each field the table names.
 */
#include "game/command_line.h"
#include "game/scoreboard_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One argument list and what it should give: the four flags when accepted, or the exact refusal
// text in error.
struct CommandLineCase {
    std::vector<const char*> arguments;
    bool watch;
    bool usage;
    bool overlay;
    bool version;
    const char* error;  // null when the line is taken
};

TEST(CommandLine, TakesWatchOverlayVersionAndHelpAndRefusesEverythingElse) {
    // Repeats are accepted and -h counts as help. Matching is exact, so another letter case, any
    // =value form, a bare word or an empty argument is refused. The message names that argument
    // even after accepted ones, as with --fullscreen after --watch.
    const std::vector<CommandLineCase> cases = {
        {{}, false, false, false, false, nullptr},
        {{"--watch"}, true, false, false, false, nullptr},
        {{"--watch", "--watch"}, true, false, false, false, nullptr},
        {{"--help"}, false, true, false, false, nullptr},
        {{"-h", "--watch"}, true, true, false, false, nullptr},
        {{"--overlay"}, false, false, true, false, nullptr},
        {{"--watch", "--overlay"}, true, false, true, false, nullptr},
        {{"--version"}, false, false, false, true, nullptr},
        {{"--watch", "--version"}, true, false, false, true, nullptr},
        {{"--version=1"}, false, false, false, false, "unknown argument: --version=1"},
        {{"--watch", "--fullscreen"}, false, false, false, false, "unknown argument: --fullscreen"},
        {{"watch"}, false, false, false, false, "unknown argument: watch"},
        {{"--Watch"}, false, false, false, false, "unknown argument: --Watch"},
        {{"--watch=yes"}, false, false, false, false, "unknown argument: --watch=yes"},
        {{"--overlay=on"}, false, false, false, false, "unknown argument: --overlay=on"},
        {{""}, false, false, false, false, "unknown argument: "},
    };
    for (const CommandLineCase& c : cases) {
        auto line = game::ParseCommandLine(c.arguments);
        if (c.error != nullptr) {
            // On a refusal the flags are not read, and the case's message is streamed so a failure
            // shows which case it was.
            ASSERT_FALSE(line) << c.error;
            EXPECT_EQ(line.error().Text(), c.error);
            continue;
        }
        // GoogleTest evaluates the streamed text only when the assertion fails, so error() is read
        // only on a line that holds one.
        ASSERT_TRUE(line) << line.error().Text();
        EXPECT_EQ(line->watchAssets, c.watch);
        EXPECT_EQ(line->showUsage, c.usage);
        EXPECT_EQ(line->showOverlay, c.overlay);
        EXPECT_EQ(line->showVersion, c.version);
        // None of these lists contain --play-again, so it must stay off in every accepted line.
        EXPECT_FALSE(line->playAgain);
    }
}

// Only as it is spelled, alone or with the others; the game without it ends at game over.
TEST(CommandLine, TakesPlayAgain) {
    for (const std::vector<const char*>& arguments :
         std::vector<std::vector<const char*>>{{"--play-again"}, {"--watch", "--play-again"}}) {
        auto line = game::ParseCommandLine(arguments);
        ASSERT_TRUE(line) << line.error().Text();
        EXPECT_TRUE(line->playAgain);
    }
    // Near spellings and an =value form are refused, with the argument quoted as typed.
    for (const char* wrong : {"--play_again", "--playagain", "--play-again=1"}) {
        const std::vector<const char*> arguments = {wrong};
        auto line = game::ParseCommandLine(arguments);
        ASSERT_FALSE(line) << wrong;
        EXPECT_EQ(line.error().Text(), std::string("unknown argument: ") + wrong);
    }
}

}  // namespace

namespace {

// Paths are expected as empty strings when their option is absent. speed defaults to 1, so a case
// that never passes --speed expects replaySpeed 1.
struct RecordingCase {
    std::vector<const char*> arguments;
    const char* record;
    const char* replay;
    bool verify;
    const char* error;  // null when the line is taken
    int speed = 1;
};

TEST(CommandLine, TakesRecordReplaySpeedAndVerifyWithTheirFiles) {
    // The word after --record or --replay is taken as the file whatever it looks like, so --watch
    // becomes a file name there. The pairings are judged once the whole list is read, so --verify
    // and --speed may come before --replay.
    std::vector<RecordingCase> cases = {
        {{"--record", "a.replay"}, "a.replay", "", false, nullptr},
        {{"--record", "--watch"}, "--watch", "", false, nullptr},  // a file may have any name
        {{"--play-again", "--record", "a"}, "a", "", false, nullptr},
        {{"--replay", "b.replay"}, "", "b.replay", false, nullptr},
        {{"--verify", "--replay", "b"}, "", "b", true, nullptr},
        {{"--record"}, "", "", false, "--record needs a file"},
        {{"--replay", ""}, "", "", false, "--replay needs a file"},
        {{"--verify"}, "", "", false, "--verify needs --replay FILE"},
        {{"--replay", "b", "--record", "a"}, "", "", false,
         "--record and --replay do not go together"},
        {{"--replay", "b", "--play-again"}, "", "", false,
         "--play-again and --replay do not go together"},
        {{"--record=a"}, "", "", false, "unknown argument: --record=a"},
        {{"--replay", "b", "--speed", "8"}, "", "b", false, nullptr, 8},
        {{"--speed", "16", "--replay", "b"}, "", "b", false, nullptr, 16},
        {{"--replay", "b", "--speed", "1"}, "", "b", false, nullptr, 1},
        {{"--speed", "4"}, "", "", false, "--speed needs --replay FILE or --play-again"},
        {{"--record", "a", "--speed", "4"}, "", "", false,
         "--speed needs --replay FILE or --play-again"},
        {{"--play-again", "--speed", "4"}, "", "", false, nullptr, 4},
        {{"--replay", "b", "--speed", "2", "--verify"}, "", "", false,
         "--speed and --verify do not go together"},
    };
    // Each of these is refused with one message. 0 and 17 lie outside 1 to 16, and signs,
    // suffixes, fractions, an empty string and an overlong number all fail as whole numbers.
    // --verify after --speed is read as its value, so it gets this error rather than the --speed
    // and --verify clash.
    for (const char* wrong : {"0", "17", "-2", "+2", "2x", "", "1.5", "99999999999", "--verify"}) {
        cases.push_back({{"--replay", "b", "--speed", wrong}, "", "", false,
                         "--speed needs a whole number from 1 to 16"});
    }
    // --speed as the last argument, with no value after it, gets the same message.
    cases.push_back({{"--replay", "b", "--speed"}, "", "", false,
                     "--speed needs a whole number from 1 to 16"});
    for (const RecordingCase& c : cases) {
        auto line = game::ParseCommandLine(c.arguments);
        if (c.error != nullptr) {
            ASSERT_FALSE(line) << c.error;
            EXPECT_EQ(line.error().Text(), c.error);
            continue;
        }
        ASSERT_TRUE(line) << line.error().Text();
        EXPECT_EQ(line->recordPath, c.record);
        EXPECT_EQ(line->replayPath, c.replay);
        EXPECT_EQ(line->verifyReplay, c.verify);
        EXPECT_EQ(line->replaySpeed, c.speed);
    }
}

}  // namespace

namespace {

// --scores takes an http:// or https:// address, nothing else, and not beside --replay; the same
// check reads scores= in settings.ini.
TEST(CommandLine, TakesAScoreboardOnlyAtAnHttpOrHttpsAddress) {
    // The refusal text for any address ScoreboardAddress will not take; every bad --scores case
    // below shares it.
    const std::string needed(game::scoreboardAddressNeeded);
    // taken is the scoresUrl an accepted line must hold, exactly as typed, trailing slash
    // included.
    const struct {
        std::vector<const char*> arguments;
        const char* taken;  // null when refused with `error`
        std::string error;
    } cases[] = {
        {{"--scores", "https://scores.example/"}, "https://scores.example/", ""},
        {{"--play-again", "--scores", "http://127.0.0.1:8080"}, "http://127.0.0.1:8080", ""},
        {{"--scores"}, nullptr, needed},
        {{"--scores", "file:///etc/passwd"}, nullptr, needed},
        {{"--scores", "ftp://scores.example"}, nullptr, needed},
        {{"--scores", "https://"}, nullptr, needed},
        {{"--scores", "https:///x"}, nullptr, needed},
        {{"--scores", "http://a b"}, nullptr, needed},
        {{"--scores", "scores.example"}, nullptr, needed},
        {{"--replay", "b", "--scores", "http://x"}, nullptr,
         "--scores and --replay do not go together"},
    };
    for (const auto& c : cases) {
        auto line = game::ParseCommandLine(c.arguments);
        if (c.taken == nullptr) {
            // The last argument names the case in a failure message.
            ASSERT_FALSE(line) << c.arguments.back();
            EXPECT_EQ(line.error().Text(), c.error);
            continue;
        }
        ASSERT_TRUE(line) << line.error().Text();
        EXPECT_EQ(line->scoresUrl, c.taken);
    }
    // Called on its own, ScoreboardAddress drops the trailing slashes and keeps the port: 8443//
    // comes back as 8443.
    EXPECT_EQ(*game::ScoreboardAddress("https://scores.example:8443//"),
              "https://scores.example:8443");
    // A host of 600 letters is refused, and so is one with bytes outside ASCII.
    EXPECT_FALSE(game::ScoreboardAddress("http://" + std::string(600, 'a')));
    EXPECT_FALSE(game::ScoreboardAddress("http://caf\xc3\xa9.example"));
}

}  // namespace
