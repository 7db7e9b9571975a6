#include "game/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CommandLineCase {
    std::vector<const char*> arguments;
    bool watch;
    bool usage;
    const char* error;  // null when the line is taken
};

TEST(CommandLine, TakesWatchAndHelpAndRefusesEverythingElse) {
    const std::vector<CommandLineCase> cases = {
        {{}, false, false, nullptr},
        {{"--watch"}, true, false, nullptr},
        {{"--watch", "--watch"}, true, false, nullptr},
        {{"--help"}, false, true, nullptr},
        {{"-h", "--watch"}, true, true, nullptr},
        {{"--watch", "--fullscreen"}, false, false, "unknown argument: --fullscreen"},
        {{"watch"}, false, false, "unknown argument: watch"},
        {{"--Watch"}, false, false, "unknown argument: --Watch"},
        {{"--watch=yes"}, false, false, "unknown argument: --watch=yes"},
        {{""}, false, false, "unknown argument: "},
    };
    for (const CommandLineCase& c : cases) {
        auto line = game::ParseCommandLine(c.arguments);
        if (c.error != nullptr) {
            ASSERT_FALSE(line) << c.error;
            EXPECT_EQ(line.error().Text(), c.error);
            continue;
        }
        ASSERT_TRUE(line) << line.error().Text();
        EXPECT_EQ(line->watchAssets, c.watch);
        EXPECT_EQ(line->showUsage, c.usage);
    }
}

}  // namespace
