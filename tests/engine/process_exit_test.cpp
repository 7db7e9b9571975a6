// The process's quick exit: the status given, and the line logged just before it as the last output.
#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "engine/process_exit.h"

namespace {

TEST(ProcessExitDeathTest, EndsWithTheStatusGivenAfterTheLastLine) {
    const struct {
        int status;
        const char* line;
        const char* pattern;  // the line, as a regular expression
    } cases[] = {
        {0, "Game Over! Player died after killing 3 orcs.",
         "Game Over! Player died after killing 3 orcs\\."},
        {1, "Failed to load Soldier.aseprite: gone", "Failed to load Soldier\\.aseprite: gone"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                engine::Log("%s", c.line);
                engine::ExitProcess(c.status);
            },
            testing::ExitedWithCode(c.status),
            std::string("^[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} ") + c.pattern +
                "\n$")
            << c.line;
    }
}

}  // namespace
