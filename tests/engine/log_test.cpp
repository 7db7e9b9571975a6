/*
 * Checks engine::Log's output on stderr, captured with gtest's internal capture. Each call must
 * give exactly one line, prefixed by a date and time, even for long messages or calls from several
 * threads at once.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"

namespace {

// Splits at newlines; a final newline adds no empty entry, so the count equals the number of Log
// calls.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        out.push_back(line);
    }
    return out;
}

TEST(LogTest, EachMessageIsOneDatedLine) {
    testing::internal::CaptureStderr();
    engine::Log("Found Idle animation: frames %d-%d", 0, 5);
    engine::Log("%s", std::string(5000, 'x').c_str());
    const auto got = lines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(std::regex_match(got[0], std::regex(R"(^\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} )"
                                                    R"(Found Idle animation: frames 0-5$)")))
        << got[0];
    // The prefix "YYYY/MM/DD HH:MM:SS " is 10+1+8+1 = 20 characters, so the 5000-character message
    // must give 5020.
    EXPECT_EQ(got[1].size(), 20u + 5000u) << "a long message must not be cut";
}

TEST(LogTest, LinesFromSeveralThreadsNeverInterleave) {
    testing::internal::CaptureStderr();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                engine::Log("thread %d line %d %s", t, i, std::string(100, 'a' + t).c_str());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto got = lines(testing::internal::GetCapturedStderr());
    // 4 threads times 200 lines each.
    ASSERT_EQ(got.size(), 800u);
    // The backreference makes all 100 filler letters equal the first, so a line spliced from two
    // threads cannot match.
    const std::regex whole(
        R"(^\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} thread (\d) line \d+ ([a-d])\2{99}$)");
    for (const auto& line : got) {
        ASSERT_TRUE(std::regex_match(line, whole)) << line;
    }
}

}  // namespace
