// The outbox: a kept game comes back as it was put in, with its ID and initials, oldest first,
// until it is taken out; a damaged one is named and left where it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/score_outbox.h"
#include "game/working_dir_fixture.h"

namespace {

namespace fs = std::filesystem;

class OutboxTest : public gametest::InWorkingDir {};

std::vector<game::KeptGame> readAll(const std::string& folder) {
    std::vector<std::string> faults;
    auto kept = game::ReadOutbox(folder, faults);
    EXPECT_TRUE(faults.empty()) << faults.front();
    return kept;
}

TEST_F(OutboxTest, AKeptGameComesBackAsItWasKeptUntilItIsForgotten) {
    const std::string folder = game::OutboxFolder("user/settings.ini");
    EXPECT_EQ(folder, "user/outbox");
    EXPECT_EQ(game::OutboxFolder(""), "");
    game::KeptGame first{.gameId = "", .replay = {1, 2, 0, 255}};
    game::KeptGame second{.gameId = std::string(32, 'a'), .initials = "ZOE", .replay = {9}};
    ASSERT_TRUE(game::KeepGame(folder, first));  // makes the folder
    ASSERT_TRUE(game::KeepGame(folder, second));
    EXPECT_NE(first.name, second.name);

    auto kept = readAll(folder);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].name, first.name);
    EXPECT_EQ(kept[0].replay, first.replay);
    EXPECT_EQ(kept[0].gameId, "");
    EXPECT_EQ(kept[0].initials, "");
    EXPECT_EQ(kept[1].gameId, second.gameId);
    EXPECT_EQ(kept[1].initials, "ZOE");

    first.gameId = std::string(32, 'b');
    first.initials = "AL";
    ASSERT_TRUE(game::NoteKeptGame(folder, first));
    game::ForgetKeptGame(folder, second.name);
    kept = readAll(folder);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].gameId, first.gameId);
    EXPECT_EQ(kept[0].initials, "AL");
}

TEST_F(OutboxTest, WhatCannotBeReadIsNamedAndLeftAlone) {
    const std::string folder = "outbox";
    EXPECT_TRUE(readAll(folder).empty());  // none yet
    fs::create_directories(folder + "/game-1-0.replay");  // a folder where a recording should be
    std::ofstream(folder + "/game-2-0.replay") << "kept";
    std::ofstream(folder + "/game-2-0.ini") << "game=x\ninitials=bad!\n";
    std::vector<std::string> faults;
    const auto kept = game::ReadOutbox(folder, faults);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].initials, "");  // initials the server would refuse are not kept
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("game-1-0.replay"), std::string::npos) << faults[0];
    EXPECT_TRUE(fs::exists(folder + "/game-1-0.replay"));

    game::KeptGame nowhere;
    EXPECT_FALSE(game::KeepGame("", nowhere));
}

}  // namespace
