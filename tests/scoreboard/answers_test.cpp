// The scoreboard's answers as the game reads them, good and hostile: what it keeps, what it
// refuses, and the one line the player reads.
#include <gtest/gtest.h>

#include <string>

#include "game/score_answers.h"

namespace {

using game::HttpAnswer;

HttpAnswer answer(long status, std::string body) {
    return {.status = status, .body = std::move(body)};
}

TEST(ScoreAnswersTest, AGameIdIsThirtyTwoHexDigitsAndNothingElse) {
    const std::string id = "0123456789abcdef0123456789ABCDEF";
    EXPECT_EQ(*game::ReadGameStarted(answer(201, R"({"game":")" + id + R"(","rules":1})")), id);
    const struct {
        HttpAnswer answer;
        std::string failure;
    } refused[] = {
        {answer(201, R"({"game":"../../etc/passwd"})"), "not what the game asked for"},
        {answer(201, R"({"game":"0123456789abcdef0123456789abcdeg"})"), "not what the game"},
        {answer(201, R"({"game":12})"), "not what the game asked for"},
        {answer(201, R"(["game"])"), "not what the game asked for"},
        {answer(201, "<html>"), "not JSON"},
        {answer(500, "oops"), "the scoreboard answered 500"},
        {answer(503, R"({"error":"every verifier is busy"})"), "every verifier is busy"},
        {{.failure = "Connection refused"}, "cannot reach the scoreboard: Connection refused"},
        {{.failure = "the answer is too large", .tooLarge = true},
         "the scoreboard's answer is too large"},
    };
    for (const auto& [given, failure] : refused) {
        auto read = game::ReadGameStarted(given);
        ASSERT_FALSE(read) << given.body;
        EXPECT_NE(read.error().Text().find(failure), std::string::npos) << read.error().Text();
    }
}

TEST(ScoreAnswersTest, TheTableKeepsTenRowsAndOnlyTheFontsLettersOfInitials) {
    std::string body = "[";
    for (int i = 1; i <= 12; ++i) {
        body += (i > 1 ? "," : "") + std::string(R"({"rank":)") + std::to_string(i) +
                R"(,"initials":"A\u00e9\n\u0000Z","kills":)" + std::to_string(100 - i) +
                R"(,"ticks":5,"date":"x","entry":)" + std::to_string(i + 40) + "}";
    }
    auto rows = game::ReadTable(answer(200, body + "]"));
    ASSERT_TRUE(rows) << rows.error().Text();
    ASSERT_EQ(rows->size(), game::tableRowsShown);
    EXPECT_EQ(rows->front(), (game::TableRow{.rank = 1, .initials = "A??", .kills = 99, .entry = 41}));

    for (const char* wrong : {R"({"rank":1})", R"([{"rank":"1","initials":"A","kills":1,"entry":1}])",
                              R"([{"rank":1,"initials":7,"kills":1,"entry":1}])",
                              R"([{"rank":1,"initials":"A","kills":1.5,"entry":1}])", "[1,2]"}) {
        EXPECT_FALSE(game::ReadTable(answer(200, wrong))) << wrong;
    }
    // Nested as deep as the answer's size allows: read, and refused, without running out of stack.
    EXPECT_FALSE(game::ReadTable(answer(200, std::string(60000, '[') + std::string(60000, ']'))));
}

TEST(ScoreAnswersTest, APlaceIsThreeWholeNumbers) {
    EXPECT_EQ(*game::ReadPlaced(answer(201, R"({"entry":7,"rank":12,"kills":3})")),
              (game::Placed{.entry = 7, .rank = 12, .kills = 3}));
    EXPECT_FALSE(game::ReadPlaced(answer(201, R"({"entry":7,"rank":"12","kills":3})")));
    EXPECT_FALSE(game::ReadPlaced(answer(200, R"({"entry":7,"rank":12,"kills":3})")));
}

TEST(ScoreAnswersTest, EachAnswerToASentGameDecidesWhetherItStaysKept) {
    const struct {
        HttpAnswer answer;
        game::SendVerdict verdict;
    } cases[] = {
        {answer(201, "{}"), game::SendVerdict::Taken},
        {answer(400, "{}"), game::SendVerdict::Refused},
        {answer(409, "{}"), game::SendVerdict::Refused},
        {answer(413, "{}"), game::SendVerdict::Refused},
        {answer(422, "{}"), game::SendVerdict::Refused},
        {answer(404, "{}"), game::SendVerdict::NeedsNewGame},
        {answer(429, "{}"), game::SendVerdict::Later},
        {answer(500, "{}"), game::SendVerdict::Later},
        {answer(503, "{}"), game::SendVerdict::Later},
        {answer(200, "{}"), game::SendVerdict::Later},
        {{.failure = "Operation timed out"}, game::SendVerdict::Later},
    };
    for (const auto& [given, verdict] : cases) {
        EXPECT_EQ(game::VerdictOf(given), verdict) << given.status;
    }
}

TEST(ScoreAnswersTest, AReasonIsOneShortLineOfPrintableText) {
    EXPECT_EQ(game::ReasonOf(answer(422, R"({"error":"the result came 0.6 s after the game began"})")),
              "the result came 0.6 s after the game began");
    const std::string hostile =
        game::ReasonOf(answer(422, R"({"error":"line one\nline two \u001b[31m)" +
                                       std::string(500, 'x') + R"("})"));
    EXPECT_EQ(hostile.size(), game::longestReason);
    EXPECT_EQ(hostile.substr(0, 22), "line one?line two ?[31");
    EXPECT_EQ(game::ReasonOf(answer(502, "<html>bad gateway</html>")),
              "the scoreboard answered 502");
}

}  // namespace
