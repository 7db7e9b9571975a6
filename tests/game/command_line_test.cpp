#include "game/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CommandLineCase {
    std::vector<const char*> arguments;
    bool watch;
    bool usage;
    bool overlay;
    const char* error;  // null when the line is taken
};

TEST(CommandLine, TakesWatchOverlayAndHelpAndRefusesEverythingElse) {
    const std::vector<CommandLineCase> cases = {
        {{}, false, false, false, nullptr},
        {{"--watch"}, true, false, false, nullptr},
        {{"--watch", "--watch"}, true, false, false, nullptr},
        {{"--help"}, false, true, false, nullptr},
        {{"-h", "--watch"}, true, true, false, nullptr},
        {{"--overlay"}, false, false, true, nullptr},
        {{"--watch", "--overlay"}, true, false, true, nullptr},
        {{"--watch", "--fullscreen"}, false, false, false, "unknown argument: --fullscreen"},
        {{"watch"}, false, false, false, "unknown argument: watch"},
        {{"--Watch"}, false, false, false, "unknown argument: --Watch"},
        {{"--watch=yes"}, false, false, false, "unknown argument: --watch=yes"},
        {{"--overlay=on"}, false, false, false, "unknown argument: --overlay=on"},
        {{""}, false, false, false, "unknown argument: "},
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
        EXPECT_EQ(line->showOverlay, c.overlay);
    }
}

}  // namespace
