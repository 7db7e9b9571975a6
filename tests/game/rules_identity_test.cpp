// The identity a recording carries: which fields of the art the digest covers, the art changing
// under the watch while a game is recorded, and what --verify answers for recordings of this game,
// of other rules, of other art, of format 1 and of a game whose art changed.
#include "game/rules_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/asset_watch.h"
#include "game/game.h"
#include "game/replay_ticks.h"
#include "game/replay_verify.h"
#include "game/startup.h"
#include "game_fixture.h"

namespace {

using namespace gamefixture;

// A sprite file of 22 one-colour frames with both characters' tags (the soldier's capitalised, the
// orc's not), for the fields a test changes.
struct Art {
    // Each field defaults to the value every test starts from, so a case changes exactly one thing
    // and any difference in the digest comes from that field alone.
    uint16_t width = 4, height = 3;
    uint16_t walkEnd = 9;      // the soldier's "Walk" and the orc's "walk"
    uint16_t unplayedEnd = 12;  // the soldier's "Attack01", which the game never plays
    uint8_t red = 200;
};

// Builds the file from 22 frames, each with one compressed cel filled with the same colour, so
// frame contents never distinguish two files. Only `Art`'s fields vary between calls.
sw::Bytes spriteBytes(const Art& art) {
    sw::SpriteSpec spec{.width = art.width, .height = art.height};
    for (int f = 0; f < 22; ++f) {
        sw::CelSpec cel{.width = art.width, .height = art.height};
        for (int i = 0; i < art.width * art.height; ++i) {
            cel.pixels.insert(cel.pixels.end(), {art.red, 40, 60, 255});
        }
        sw::FrameSpec frame;
        // The layer and the tag list are written once, with the first frame. The later frames
        // carry only their cel.
        if (f == 0) {
            frame.chunks.push_back(sw::LayerChunk("Figure"));
            frame.chunks.push_back(sw::TagsChunk({
                {.name = "Idle", .from = 0, .to = 3},
                {.name = "Walk", .from = 4, .to = art.walkEnd},
                {.name = "Attack01", .from = 10, .to = art.unplayedEnd},
                {.name = "Attack02", .from = 10, .to = 13},
                {.name = "Hurt", .from = 14, .to = 16},
                {.name = "Death", .from = 17, .to = 19},
                {.name = "walk", .from = 4, .to = art.walkEnd},
                {.name = "hurt", .from = 14, .to = 16},
            }));
        }
        frame.chunks.push_back(sw::CompressedCelChunk(cel));
        spec.frames.push_back(std::move(frame));
    }
    return sw::WriteSprite(spec);
}

// Parses the built bytes back, as the game would read them. A parse failure is recorded as a
// non-fatal failure and gives an empty `aseprite::File`, so the remaining checks still run.
aseprite::File spriteOf(const Art& art) {
    auto file = aseprite::ParseFile(spriteBytes(art));
    EXPECT_TRUE(file) << file.error().Text();
    return file ? std::move(*file) : aseprite::File{};
}

TEST(ArtDigest, CoversTheTagRangesPlayedAndTheCanvasNotThePixels) {
    // The digest of two default files is the baseline. Each case expects to differ from it exactly
    // when `changes` is true.
    const uint64_t base = game::ArtDigest(spriteOf({}), spriteOf({}));
    struct Case {
        const char* what;
        Art soldier, orc;
        bool changes;
    };
    const std::vector<Case> cases = {
        {"the soldier's walk range", {.walkEnd = 8}, {}, true},
        {"the orc's walk range", {}, {.walkEnd = 8}, true},
        {"the orc's canvas width", {}, {.width = 5}, true},
        {"the soldier's canvas height", {.height = 4}, {}, true},
        {"a pixel's colour", {.red = 10}, {.red = 90}, false},
        {"a tag the game never plays", {.unplayedEnd = 11}, {}, false},
    };
    // A case that alters both files, such as the two pixel colours, still expects the same digest.
    // This shows the pixels are left out rather than two changes cancelling.
    for (const Case& c : cases) {
        const uint64_t digest = game::ArtDigest(spriteOf(c.soldier), spriteOf(c.orc));
        EXPECT_EQ(digest != base, c.changes) << c.what;
    }
    // Which file is the soldier's matters too.
    EXPECT_NE(game::ArtDigest(spriteOf({.width = 5}), spriteOf({})),
              game::ArtDigest(spriteOf({}), spriteOf({.width = 5})));
}

// A short game of this build on the real assets (the tests run in the source folder).
replay::Replay recordedGame() {
    // Silent sound lets the game start without an audio device.
    auto started = game::StartUp(game::StartSound::Silent);
    EXPECT_TRUE(started) << started.error().Text();
    game::Game& game = **started;
    game::StartRecording(game);
    // For 120 ticks the soldier walks right during the first 60 and swings on ticks 0, 20, 40, 60,
    // 80 and 100. That is six swings, enough to give the recording some content.
    for (int tick = 0; tick < 120; ++tick) {
        (void)game.UpdateWith({.walkRight = tick < 60, .swing = tick % 20 == 0});
    }
    // The recording is finished before it is copied out. `game.recording` is the object
    // `StartRecording` set up.
    game::FinishRecording(game);
    return *game.recording;
}

// Adding the process id keeps two runs of the tests at once from sharing a file in the temporary
// folder.
std::string tempReplayPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("identity_") + name + "_" + std::to_string(getpid()) + ".replay"))
        .string();
}

TEST(RulesIdentity, VerifyPlaysOnlyRecordingsOfThisGamesRulesAndArt) {
    const replay::Replay own = recordedGame();
    ASSERT_TRUE(own.identity);
    const replay::Identity ours = *own.identity;
    EXPECT_EQ(ours.rules, game::rulesNumber);
    auto fromDisk = game::ThisGameIdentity();
    ASSERT_TRUE(fromDisk) << fromDisk.error().Text();
    // The identity worked out from the assets on disk must equal the one stamped into the
    // recording. Otherwise the cases below would compare against the wrong thing.
    EXPECT_EQ(*fromDisk, ours);
    const std::string describedOurs = replay::DescribeIdentity(ours);
    // Each variant differs from ours in one field by the smallest step, so either field alone is
    // enough for a refusal.
    const replay::Identity raisedRules{ours.rules + 1, ours.artDigest};
    const replay::Identity otherArt{ours.rules, ours.artDigest ^ 1};

    struct Case {
        const char* what;
        std::optional<replay::Identity> identity;
        uint32_t artChangedTick;
        int exitStatus;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"this game's own", ours, 0, game::verifiedSameGame, "replay verified: "},
        {"the rules number changed", raisedRules, 0, game::verifyOtherIdentity,
         "recorded under " + replay::DescribeIdentity(raisedRules) + ", this game plays " +
             describedOurs},
        {"the art digest changed", otherArt, 0, game::verifyOtherIdentity,
         "recorded under " + replay::DescribeIdentity(otherArt) + ", this game plays " +
             describedOurs},
        {"format 1", std::nullopt, 0, game::verifiedSameGame,
         "(format 1: no rules or art identity recorded)"},
        {"art changed while recorded", ours, 50, game::verifyOtherIdentity,
         "the art changed in tick 50 while it was recorded"},
    };
    // Every case starts from a copy of the same recording and overwrites only its identity and
    // `artChangedTick`. A tick of 0 means no art change was noted, as the repainted-soldier test
    // below shows.
    for (const Case& c : cases) {
        replay::Replay recording = own;
        recording.identity = c.identity;
        recording.artChangedTick = c.artChangedTick;
        const std::string path = tempReplayPath("case");
        // The verdict is taken from a file on disk because `VerifyReplayFile` reads a path. The
        // file is removed before the expectations, so a failed check leaves nothing behind.
        ASSERT_TRUE(replay::WriteReplayFile(path, recording));
        const game::Verdict verdict = game::VerifyReplayFile(path);
        std::filesystem::remove(path);
        EXPECT_EQ(verdict.exitStatus, c.exitStatus) << c.what << ": " << verdict.line;
        // Only a part of the line is matched, since the start of the line names the temporary
        // path.
        EXPECT_NE(verdict.line.find(c.says), std::string::npos) << c.what << ": " << verdict.line;
    }
}

// Sets up a recording game whose asset folder holds freshly written sprite files and a background.
// The watch is started before `StartUp` reads the files, and is attached once the game exists.
class WatchedRecording : public AssetDirTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(AssetDirTest::SetUp());
        WriteFile("assets/Soldier.aseprite", spriteBytes({}));
        WriteFile("assets/Orc.aseprite", spriteBytes({}));
        WriteFile("assets/background.png", PngBytes(16, 8, BackgroundPicture(16, 8)));
        auto watch = game::StartWatchingAssets();
        auto started = game::StartUp(game::StartSound::Silent);
        ASSERT_TRUE(started) << started.error().Text();
        game = std::move(*started);
        game::AttachAssetWatch(*game, std::move(watch));
        // Recording starts last, after the watch is attached, so a later save falls inside the
        // recording.
        game::StartRecording(*game);
    }

    // Saves the soldier's file, as an artist would, and plays until the watch has read it again.
    void SaveSoldierAndPlay(const Art& art) {
        WriteFile("assets/Soldier.aseprite", spriteBytes(art));
        for (int64_t tick = 0; tick < 2 * game::assetSecondReadTicks; ++tick) {
            ASSERT_TRUE(game->UpdateWith({}));
        }
    }

    // Owned by the fixture and set in `SetUp`. It stays empty if start-up failed, which the fatal
    // assertion reports.
    std::unique_ptr<game::Game> game;
};

TEST_F(WatchedRecording, ARepaintedSoldierLeavesTheRecordingPlayable) {
    ASSERT_NO_FATAL_FAILURE(SaveSoldierAndPlay({.red = 10}));
    // Checks that the watch really read the new file. Without this, an unchanged `artChangedTick`
    // would prove nothing.
    ASSERT_EQ(game->asepriteFile, spriteOf({.red = 10}));  // read again
    EXPECT_EQ(game->recording->artChangedTick, 0u);
}

TEST_F(WatchedRecording, ASavedTagRangeIsNotedAndTheRecordingIsRefused) {
    // Ten ticks of walking come before the save, so the noted tick must come after them: greater
    // than 10 and no more than the recording's tick count.
    for (int tick = 0; tick < 10; ++tick) {
        ASSERT_TRUE(game->UpdateWith({.walkLeft = true}));
    }
    ASSERT_NO_FATAL_FAILURE(SaveSoldierAndPlay({.walkEnd = 7}));
    const uint32_t changed = game->recording->artChangedTick;
    EXPECT_GT(changed, 10u);
    EXPECT_LE(changed, game->recording->tickCount);
    game::FinishRecording(*game);
    // Writing the recording and verifying it goes through the same path a player's `--verify`
    // would take.
    ASSERT_TRUE(replay::WriteReplayFile("watched.replay", *game->recording));
    const game::Verdict verdict = game::VerifyReplayFile("watched.replay");
    EXPECT_EQ(verdict.exitStatus, game::verifyOtherIdentity) << verdict.line;
    // The whole line is compared, including the file name and the tick noted while recording.
    EXPECT_EQ(verdict.line, "replay refused: watched.replay: the art changed in tick " +
                                std::to_string(changed) + " while it was recorded");
}

}  // namespace
