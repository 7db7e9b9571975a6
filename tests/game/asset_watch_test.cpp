// The art files watched while the game runs: Update driven tick by tick over a temporary assets
// folder whose files the tests save, damage, remove and rename as an editor would.
#include "game/asset_watch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "aseprite/file_kind.h"
#include "game/game.h"
#include "game/image_loader.h"
#include "game/startup.h"
#include "game_fixture.h"

namespace {

using namespace gamefixture;
using game::assetPollTicks;
using game::assetSecondReadTicks;

constexpr const char* soldierPath = "assets/Soldier.aseprite";
constexpr const char* orcPath = "assets/Orc.aseprite";
constexpr const char* backgroundPath = "assets/background.png";

// The art the game starts with is 4 pixels wide; what the artist saves next is 6 wide, so every
// picture tells which file it came from.
constexpr int savedWidth = 6;

const std::vector<sw::TagSpec> savedTags = {
    {.name = "Idle", .from = 1, .to = 2},      {.name = "Walk", .from = 3, .to = 8},
    {.name = "Attack02", .from = 9, .to = 10}, {.name = "Hurt", .from = 11, .to = 12},
    {.name = "Death", .from = 13, .to = 15},
};
const std::vector<std::string> savedLines = {
    "Found Idle animation: frames 1-2",      "Found Walk animation: frames 3-8",
    "Found Attack01 animation: frames 9-10", "Found Hurt animation: frames 11-12",
    "Found Death animation: frames 13-15",   "Loaded Aseprite file: 6x3, 22 frames, 32 bpp",
};

sw::Bytes SavedSoldier(const std::vector<sw::TagSpec>& tags = savedTags) {
    return SoldierSprite(soldierFrames, tags, savedWidth);
}

std::string ReloadFailed(const std::string& file, const std::string& error) {
    return "Reload of " + file + " failed: " + error + "; keeping the current art";
}

sw::Bytes FirstHalf(const sw::Bytes& bytes) {
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)};
}

// Nothing is held at first; the game is the soldier's with the files below on disk, watched from
// the start.
class AssetWatchTest : public AssetDirTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(AssetDirTest::SetUp());
        StartAfresh();
    }
    // The files as the game starts with them, and a new game watching them; for tables of cases.
    void StartAfresh() {
        held = {};
        WriteFile(soldierPath, SoldierSprite(soldierFrames, {}));  // the file SoldierGame parses
        WriteFile(orcPath, SoldierSprite(2, {}));
        WriteFile(backgroundPath, PngBytes(16, 8, BackgroundPicture(16, 8)));
        game = SoldierGame();
        auto background = game::loadImageFromFile(backgroundPath);
        ASSERT_TRUE(background);
        game->backgroundImage = std::move(*background);
        game->assetWatch = game::StartWatchingAssets();
        logged.clear();
    }

    // Runs ticks on the controls held, and keeps what they logged.
    void Tick(int64_t ticks = 1) {
        testing::internal::CaptureStderr();
        for (int64_t i = 0; i < ticks; ++i) {
            if (!game->UpdateWith(held)) {
                ADD_FAILURE() << "Update failed";
            }
        }
        const auto lines = LoggedLines(testing::internal::GetCapturedStderr());
        logged.insert(logged.end(), lines.begin(), lines.end());
    }

    void RunUnwatched(game::Game& unwatched, int64_t ticks) const {
        for (int64_t i = 0; i < ticks; ++i) {
            ASSERT_TRUE(unwatched.UpdateWith(held));
        }
    }

    // A tick with one press of a control, then none.
    void Press(game::Controls pressed) {
        held = pressed;
        Tick();
        held = {};
    }

    // Up to the tick before the watch next looks at the files.
    void TickUntilLook() { Tick(game->assetWatch->ticksToPoll - 1); }

    // Ticks until the soldier's file is one that is `width` wide; how many it took.
    int64_t TicksUntilSoldierIs(int width, int64_t limit) {
        for (int64_t ticks = 1; ticks <= limit; ++ticks) {
            Tick();
            if (game->asepriteFile.Header.Width == width) {
                return ticks;
            }
        }
        return -1;
    }

    int SoldierWidth() const { return game->soldierSprite->Width(); }

    std::unique_ptr<game::Game> game;
    game::Controls held;  // in every tick of both games
    std::vector<std::string> logged;
};

// What the soldier is doing when the file changes, and the range his animation starts again at.
struct StateCase {
    const char* name;
    std::function<void(game::Game&)> enter;
    game::Controls held;
    int64_t restartFrame;
};

TEST_F(AssetWatchTest, SavedSoldierShowsInHisCurrentStateFromTheStartOfItsRange) {
    const std::vector<StateCase> cases = {
        {"idle", [](game::Game&) {}, {}, 1},
        {"walking", [](game::Game& g) { g.isWalking = true; }, {.walkLeft = true}, 3},
        {"attacking", [](game::Game& g) { g.isAttacking = true; }, {}, 9},
        {"hurt", [](game::Game& g) { g.playerState = game::PlayerStateHurt; }, {}, 11},
        {"dying",
         [](game::Game& g) {
             g.playerState = game::PlayerStateDying;
             g.deathTimer = 3;
         },
         {},
         13},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartAfresh());
        held = c.held;
        // The same ticks for a game that watches nothing: what his state would be anyway.
        auto reference = SoldierGame();
        const int64_t ticksBefore = game->assetWatch->ticksToPoll - 1;
        auto enter = [&](game::Game& g) {
            c.enter(g);
            g.currentFrame += 2;  // somewhere inside the old range
            g.frameTimer = 0.05;
        };
        Tick(ticksBefore);
        RunUnwatched(*reference, ticksBefore);
        enter(*game);
        enter(*reference);
        WriteFile(soldierPath, SavedSoldier());
        logged.clear();

        Tick();
        RunUnwatched(*reference, 1);
        EXPECT_EQ(logged, savedLines);
        EXPECT_EQ(game->idleFrameStart, 1);
        EXPECT_EQ(game->deathFrameEnd, 15);
        EXPECT_EQ(game->currentFrame, c.restartFrame);
        EXPECT_EQ(game->frameTimer, 0);
        EXPECT_EQ(SoldierWidth(), savedWidth);
        EXPECT_EQ(FrameShown(*game->soldierSprite), c.restartFrame);
        // His state is kept; only the animation starts again.
        EXPECT_EQ(game->playerState, reference->playerState);
        EXPECT_EQ(game->isWalking, reference->isWalking);
        EXPECT_EQ(game->isAttacking, reference->isAttacking);
        EXPECT_EQ(game->facingLeft, reference->facingLeft);
        EXPECT_EQ(game->positionX, reference->positionX);
        EXPECT_EQ(game->playerHealth, reference->playerHealth);
        EXPECT_EQ(game->deathTimer, reference->deathTimer);
        EXPECT_EQ(game->flashTimer, reference->flashTimer);
    }
}

// Whatever the tick of the save, the game shows it within half a second, and only once.
TEST_F(AssetWatchTest, ASaveShowsWithinHalfASecondAtAnyTick) {
    for (int64_t offset = 0; offset < assetPollTicks; ++offset) {
        SCOPED_TRACE(offset);
        ASSERT_NO_FATAL_FAILURE(StartAfresh());
        Tick(offset);
        WriteFile(soldierPath, SavedSoldier());
        const int64_t ticks = TicksUntilSoldierIs(savedWidth, 60);
        EXPECT_GE(ticks, 1);
        EXPECT_LE(static_cast<double>(ticks) * game::tickSeconds, 0.5);
        Tick(2 * assetSecondReadTicks);  // the second read finds the same file: nothing more
        EXPECT_EQ(logged, savedLines);
    }
}

// The animation runs on as it would in a game that watches nothing.
TEST_F(AssetWatchTest, AFileSavedUnchangedOrLeftAloneChangesNothing) {
    auto reference = SoldierGame();
    const int64_t ticks = 3 * assetPollTicks + 3 * assetSecondReadTicks;
    RunUnwatched(*reference, ticks);
    Tick(3 * assetPollTicks);
    WriteFile(soldierPath, SoldierSprite(soldierFrames, {}));
    Tick(3 * assetSecondReadTicks);
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(game->currentFrame, reference->currentFrame);
    EXPECT_EQ(game->frameTimer, reference->frameTimer);
    EXPECT_EQ(FrameShown(*game->soldierSprite), FrameShown(*reference->soldierSprite));
}

// Paused, the game's picture stands still, and what it draws moves on only for what it shows: a
// saved file read again, the look inside shown or hidden. Playing, it moves with every frame.
TEST_F(AssetWatchTest, APausedPictureMovesOnOnlyForASaveAndTheLookInside) {
    const auto drawn = [this] {
        auto screen = engine::Image::Blank(game::screenWidth, game::screenHeight);
        game->Draw(*screen, {});
        return screen->ReadPixels();
    };
    EXPECT_FALSE(game->PictureStandsStill());
    Press({.pause = 1});
    ASSERT_TRUE(game->paused);
    EXPECT_TRUE(game->PictureStandsStill());
    const auto paused = drawn();
    Tick(3 * assetPollTicks);
    EXPECT_EQ(drawn(), paused) << "nothing changed while it stood";

    WriteFile(soldierPath, SavedSoldier());
    ASSERT_GE(TicksUntilSoldierIs(savedWidth, 2 * assetPollTicks), 1);
    EXPECT_NE(drawn(), paused) << "a save shows in the paused picture";

    for (const bool shown : {true, false}) {
        const auto before = drawn();
        Press({.overlay = 1});
        Tick();
        ASSERT_EQ(game->overlayShown, shown);
        EXPECT_NE(drawn(), before) << "F3 shows or hides the look inside";
    }

    Press({.pause = 1});
    EXPECT_FALSE(game->PictureStandsStill()) << "playing on, the picture moves again";
}

TEST_F(AssetWatchTest, WithoutTheWatchNothingIsReadAgain) {
    game->assetWatch.reset();
    Tick(assetPollTicks);
    WriteFile(soldierPath, SavedSoldier());
    fs::remove(backgroundPath);
    Tick(3 * assetSecondReadTicks);
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(game->asepriteFile.Header.Width, soldierWidth);
    EXPECT_EQ(SoldierWidth(), soldierWidth);
}

// How a file can be unusable when the game reads it again, made from a good version of it.
struct BadFile {
    const char* name;
    std::function<void(const char* path, const sw::Bytes& good)> spoil;
};

const std::vector<BadFile> badFiles = {
    {"missing", [](const char* path, const sw::Bytes&) { fs::remove(path); }},
    {"empty", [](const char* path, const sw::Bytes&) { WriteFile(path, {}); }},
    {"half-written",
     [](const char* path, const sw::Bytes& good) { WriteFile(path, FirstHalf(good)); }},
    {"damaged",
     [](const char* path, const sw::Bytes& good) {
         sw::Bytes bytes = good;
         for (size_t i = bytes.size() / 2; i < bytes.size(); ++i) {
             bytes[i] ^= 0x5A;
         }
         WriteFile(path, bytes);
     }},
    {"another format",
     [](const char* path, const sw::Bytes&) {
         WriteFile(path, std::string(path).ends_with(".png")
                             ? SavedSoldier()
                             : PngBytes(2, 2, BackgroundPicture(2, 2)));
     }},
    // What no editor saves but a path can name: each must be refused without blocking the tick.
    {"a named pipe",
     [](const char* path, const sw::Bytes&) {
         fs::remove(path);
         ASSERT_EQ(::mkfifo(path, 0600), 0);
     }},
    {"a directory",
     [](const char* path, const sw::Bytes&) {
         fs::remove(path);
         fs::create_directory(path);
     }},
    {"a link to /dev/zero",
     [](const char* path, const sw::Bytes&) {
         fs::remove(path);
         fs::create_symlink("/dev/zero", path);
     }},
    {"over the size cap (sparse)",
     [](const char* path, const sw::Bytes& good) {
         WriteFile(path, good);
         fs::resize_file(path, std::max(aseprite::MaxFileBytes, game::maxPictureFileBytes) + 1);
     }},
};

// The reason a sprite's line gives: the reader's error for a file it cannot read, and what the
// file looks like for one it read but could not parse (the table above spells those out).
std::string spriteReason(const char* path) {
    const quell::Error error = aseprite::LoadFile(path).error();
    return error.Kind() == aseprite::ErrorReadFile ? error.Text()
                                                   : aseprite::DescribeUnparsedSprite(path, error);
}

// Each watched file, what a good new version of it is, and the error the game's own reader gives
// for the file as it lies on disk.
struct WatchedCase {
    const char* file;
    const char* path;
    std::function<sw::Bytes()> good;
    std::function<std::string()> readerError;
};

const std::vector<WatchedCase> watchedFiles = {
    {"Soldier.aseprite", soldierPath, [] { return SavedSoldier(); },
     [] { return spriteReason(soldierPath); }},
    {"Orc.aseprite", orcPath, [] { return SoldierSprite(2, {}, savedWidth); },
     [] { return spriteReason(orcPath); }},
    {"background.png", backgroundPath, [] { return PngBytes(24, 8, BackgroundPicture(24, 8)); },
     [] { return game::loadImageFromFile(backgroundPath).error().Text(); }},
};

// A bad file keeps the art on show and logs one line, however long it stays bad; the next good
// save is used.
TEST_F(AssetWatchTest, AnUnusableFileKeepsTheArtAndLogsOneLineUntilItIsFixed) {
    for (const WatchedCase& watched : watchedFiles) {
        for (const BadFile& bad : badFiles) {
            SCOPED_TRACE(std::string(watched.file) + " " + bad.name);
            ASSERT_NO_FATAL_FAILURE(StartAfresh());
            const engine::Image* background = game->backgroundImage.get();
            const aseprite::File soldierFile = game->asepriteFile;
            Tick(assetPollTicks);
            const sw::Bytes good = watched.good();
            bad.spoil(watched.path, good);
            Tick(assetPollTicks + 3 * assetSecondReadTicks);
            EXPECT_EQ(logged, std::vector{ReloadFailed(watched.file, watched.readerError())});
            EXPECT_EQ(SoldierWidth(), soldierWidth);
            EXPECT_EQ(game->backgroundImage.get(), background);
            EXPECT_EQ(game->asepriteFile, soldierFile);
            EXPECT_EQ(game->idleFrameEnd, SoldierRanges{}.idle.end);

            fs::remove_all(watched.path);
            WriteFile(watched.path, good);
            Tick(assetPollTicks);
            const std::string file = watched.file;
            EXPECT_EQ(SoldierWidth(), file == "Soldier.aseprite" ? savedWidth : soldierWidth);
            EXPECT_EQ(game->backgroundImage->Width(), file == "background.png" ? 24 : 16);
            EXPECT_EQ(logged.size(), 1 + (file == "Soldier.aseprite" ? savedLines.size() : 0));
        }
    }
}

TEST_F(AssetWatchTest, MissingFilesAreNamedAsStartUpNamesThem) {
    fs::remove(soldierPath);
    fs::remove(backgroundPath);
    fs::remove(orcPath);
    Tick(assetPollTicks);
    EXPECT_EQ(
        logged,
        (std::vector<std::string>{
            ReloadFailed("Soldier.aseprite",
                         "failed to read file: open "
                         "assets/Soldier.aseprite: No such file or "
                         "directory"),
            ReloadFailed("Orc.aseprite",
                         "failed to read file: open assets/Orc.aseprite: No such file or "
                         "directory"),
            ReloadFailed("background.png", "open assets/background.png: No such file or directory"),
        }));
}

// A file of another kind saved under the sprite's name is named as what it is, for either
// character, and the art stays.
TEST_F(AssetWatchTest, AFileOfAnotherKindIsNamedAsWhatItIs) {
    const std::vector<std::pair<sw::Bytes, std::string>> cases = {
        {PngBytes(4, 4, BackgroundPicture(4, 4)), "a PNG picture, not an Aseprite sprite"},
        {{'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0, 0xFF, 0xFB, 0x90, 0x64},
         "an MP3 sound, not an Aseprite sprite"},
        {{}, "an empty file"},
        {sw::Bytes(200, 'x'), "a text file, not an Aseprite sprite"},
        {sw::Bytes(200, 0x01), "not an Aseprite sprite (invalid magic number: 101)"},
    };
    for (const char* path : {soldierPath, orcPath}) {
        for (const auto& [bytes, named] : cases) {
            StartAfresh();
            WriteFile(path, bytes);
            Tick(assetPollTicks + assetSecondReadTicks);
            const std::string file = fs::path(path).filename().string();
            EXPECT_EQ(logged, std::vector{ReloadFailed(file, named)}) << file;
            EXPECT_EQ(SoldierWidth(), soldierWidth);
        }
    }
}

// An editor that empties the file and writes it in steps: every step the game looks at is read,
// each new reason the file cannot be used is told once, and the finished file is the one shown.
TEST_F(AssetWatchTest, AFileWrittenInStepsLogsEachNewFailureOnceAndEndsWithTheFinishedArt) {
    const sw::Bytes saved = SavedSoldier();
    Tick(assetPollTicks);
    WriteFile(soldierPath, {});
    Tick(assetPollTicks);
    WriteFile(soldierPath, {});  // saved again, and failing as before: nothing new to tell
    fs::last_write_time(soldierPath, fs::last_write_time(soldierPath) + std::chrono::seconds(1));
    Tick(assetPollTicks + assetSecondReadTicks);
    EXPECT_EQ(logged, std::vector{ReloadFailed("Soldier.aseprite", "an empty file")});
    WriteFile(soldierPath, FirstHalf(saved));
    Tick(assetPollTicks + assetSecondReadTicks);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_TRUE(logged[1].starts_with("Reload of Soldier.aseprite failed: failed to read frame"))
        << logged[1];
    EXPECT_EQ(SoldierWidth(), soldierWidth);

    WriteFile(soldierPath, saved);
    Tick(assetPollTicks);
    EXPECT_EQ(SoldierWidth(), savedWidth);
    EXPECT_EQ(std::vector(logged.begin() + 2, logged.end()), savedLines);

    // A good read starts the telling afresh: the same failure as before is news again.
    WriteFile(soldierPath, FirstHalf(saved));
    Tick(assetPollTicks);
    ASSERT_EQ(logged.size(), 2 + savedLines.size() + 1);
    EXPECT_EQ(logged.back(), logged[1]);
}

// The second read, half a second after a change, catches bytes that left size and time as they
// were: after a failed read, and after a read that came while the editor was still writing but
// happened to parse.
TEST_F(AssetWatchTest, TheSecondReadCatchesWhatTheFirstCameTooEarlyFor) {
    auto sameStampRewrite = [](const sw::Bytes& bytes) {
        const auto modified = fs::last_write_time(soldierPath);
        ASSERT_EQ(fs::file_size(soldierPath), bytes.size());
        WriteFile(soldierPath, bytes);
        fs::last_write_time(soldierPath, modified);
    };
    sw::Bytes damaged = SavedSoldier();
    damaged[4] ^= 0xFF;
    TickUntilLook();
    WriteFile(soldierPath, damaged);
    Tick();
    ASSERT_EQ(logged.size(), 1u);
    sameStampRewrite(SavedSoldier());
    Tick(assetSecondReadTicks - 1);
    EXPECT_EQ(SoldierWidth(), soldierWidth);
    Tick();
    EXPECT_EQ(SoldierWidth(), savedWidth);
    EXPECT_EQ(std::vector(logged.begin() + 1, logged.end()), savedLines);

    // Three files of one size, told apart by the start of the idle tag: the one in use (1), what
    // a read during the save finds (2), and the finished save (0).
    std::vector<sw::TagSpec> early = savedTags;
    early[0].from = 2;
    std::vector<sw::TagSpec> finished = savedTags;
    finished[0].from = 0;
    TickUntilLook();
    WriteFile(soldierPath, SavedSoldier(early));
    fs::last_write_time(soldierPath, fs::last_write_time(soldierPath) + std::chrono::seconds(1));
    Tick();
    EXPECT_EQ(game->idleFrameStart, 2);
    sameStampRewrite(SavedSoldier(finished));
    Tick(assetSecondReadTicks - 1);
    EXPECT_EQ(game->idleFrameStart, 2);
    Tick();
    EXPECT_EQ(game->idleFrameStart, 0);
}

// A save that renames a new file over the old one is seen even when size and time match.
TEST_F(AssetWatchTest, AFileRenamedOverTheOldOneIsSeenWhenSizeAndTimeMatch) {
    std::vector<sw::TagSpec> other = savedTags;
    other[0].from = 0;
    WriteFile(soldierPath, SavedSoldier());
    game->assetWatch = game::StartWatchingAssets();
    WriteFile("assets/Soldier.aseprite.new", SavedSoldier(other));
    ASSERT_EQ(fs::file_size("assets/Soldier.aseprite.new"), fs::file_size(soldierPath));
    fs::last_write_time("assets/Soldier.aseprite.new", fs::last_write_time(soldierPath));
    fs::rename("assets/Soldier.aseprite.new", soldierPath);
    Tick(assetPollTicks);
    EXPECT_EQ(game->idleFrameStart, 0);
    EXPECT_EQ(SoldierWidth(), savedWidth);
}

// The orcs to come keep the last orc file that read well while the file on disk cannot be used,
// starting from the first orc's file, and wear the next good save; no spawn fails meanwhile.
TEST_F(AssetWatchTest, NewOrcsWearTheLastOrcFileThatReadWell) {
    game->spawnOrc();
    auto watch = game::StartWatchingAssets();
    fs::remove(orcPath);
    game::AttachAssetWatch(*game, std::move(watch));
    Tick(assetPollTicks);
    game->spawnOrc();
    ASSERT_EQ(game->orcs.size(), 2u);
    EXPECT_EQ(game->orcs[1]->sprite->Width(), soldierWidth);

    WriteFile(orcPath, SoldierSprite(2, {}, savedWidth));
    Tick(assetPollTicks);
    WriteFile(orcPath, FirstHalf(SoldierSprite(2, {}, savedWidth)));
    Tick(assetPollTicks);
    game->spawnOrc();
    ASSERT_EQ(game->orcs.size(), 3u);
    EXPECT_EQ(game->orcs[2]->sprite->Width(), savedWidth);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], ReloadFailed("Orc.aseprite",
                                      "failed to read file: open assets/Orc.aseprite: No such "
                                      "file or directory"));
    EXPECT_TRUE(logged[1].starts_with("Reload of Orc.aseprite failed: ")) << logged[1];
}

// Orcs made after a save wear the new file; orcs on the field keep theirs.
TEST_F(AssetWatchTest, OrcsSpawnedAfterASaveWearTheNewFile) {
    game->spawnOrc();
    ASSERT_EQ(game->orcs.size(), 1u);
    Tick(assetPollTicks);
    WriteFile(orcPath, SoldierSprite(2, {}, savedWidth));
    Tick(assetPollTicks);
    game->spawnOrc();
    ASSERT_EQ(game->orcs.size(), 2u);
    EXPECT_EQ(game->orcs[0]->asepriteFile.Header.Width, soldierWidth);
    EXPECT_EQ(game->orcs[0]->sprite->Width(), soldierWidth);
    EXPECT_EQ(game->orcs[1]->asepriteFile.Header.Width, savedWidth);
    EXPECT_TRUE(logged.empty());
}

}  // namespace
