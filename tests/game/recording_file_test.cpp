// The file --record names: what may lie there before the game starts, and where the recording
// goes when the file cannot be written at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "game/recording_file.h"
#include "replay/replay_file.h"
#include "working_dir_fixture.h"

namespace {

namespace fs = std::filesystem;

// Binary mode writes the bytes exactly as given, and the temporary stream closes at the end of the
// statement, so the file is complete before the next line looks at it.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
// Reads the whole file in binary, so comparisons with bytesOf are byte for byte.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A smallest finished recording: one run of 30 ticks holding swing, with tickCount matching that
// run, ended as Stopped.
replay::Replay aRecording() {
    replay::Replay recording;
    recording.gameVersion = "test";
    recording.runs = {{.held = replay::HeldSwing, .ticks = 30}};
    recording.tickCount = 30;
    recording.outcome = {.orcsKilled = 0, .endTick = 30, .ending = replay::Ending::Stopped};
    return recording;
}
// The encoded recording as a string, to plant an existing recording on disk and to compare what a
// save wrote.
std::string bytesOf(const replay::Replay& recording) {
    const auto bytes = replay::Encode(recording);
    return {bytes.begin(), bytes.end()};
}

class RecordingFile : public gametest::InWorkingDir {};

TEST_F(RecordingFile, TakesANewEmptyOrRecordedFileAndRefusesAnythingElseUnchanged) {
    fs::create_directory("games");
    writeFile("games/empty.replay", "");
    writeFile("games/old.replay", bytesOf(aRecording()));
    writeFile("notes.txt", "my notes\n");
    writeFile("picture.png", std::string("\x89PNG\r\n\x1a\n", 8) + "rest of a picture");
    writeFile("QB", "QB");  // shorter than a recording's start
    // A folder with a recording's extension, so the name alone is not what lets a path be taken.
    fs::create_directory("folder.replay");
    struct Case {
        const char* path;
        std::optional<std::string> refusal;  // none: taken
    };
    const Case cases[] = {
        {"new.replay", std::nullopt},
        {"games/new.replay", std::nullopt},
        {"games/empty.replay", std::nullopt},
        {"games/old.replay", std::nullopt},
        {"nowhere/new.replay", "there is no folder nowhere"},
        {"notes.txt/new.replay", "there is no folder notes.txt"},
        {"notes.txt", "it holds something other than a recording, which the game does not replace"},
        {"picture.png",
         "it holds something other than a recording, which the game does not replace"},
        {"QB", "it holds something other than a recording, which the game does not replace"},
        {"folder.replay", "it is a folder"},
        {"/dev/null", "read /dev/null: not a regular file"},
    };
    // A refused case must give exactly its reason. The message after EXPECT_TRUE is built only
    // when the check fails, so error() is read only on a refusal.
    for (const Case& c : cases) {
        const auto checked = game::CheckRecordingFile(c.path);
        if (c.refusal) {
            ASSERT_FALSE(checked) << c.path;
            EXPECT_EQ(checked.error().Text(), *c.refusal) << c.path;
        } else {
            EXPECT_TRUE(checked) << c.path << ": " << checked.error().Text();
        }
    }
    // The refusals left the unrecognised file as it was, and checking new paths created nothing:
    // games still holds only empty.replay and old.replay.
    EXPECT_EQ(readFile("notes.txt"), "my notes\n");
    EXPECT_FALSE(fs::exists("new.replay"));
    EXPECT_EQ(std::distance(fs::directory_iterator("games"), fs::directory_iterator()), 2)
        << "the check leaves no file behind";
}

TEST_F(RecordingFile, IsWrittenWhereAskedOrElseKeptInTheGamesFolderUnderAFreeName) {
    fs::create_directories("user");
    fs::create_directories("games");
    // With recording-1 taken, a kept copy must go under the next free name, recording-2.
    writeFile("user/recording-1.replay", "taken");
    const auto recording = aRecording();

    // A writable path is written as asked, and the path itself comes back.
    EXPECT_EQ(game::SaveRecordingFile(recording, "games/mine.replay", "user"), "games/mine.replay");
    EXPECT_EQ(readFile("games/mine.replay"), bytesOf(recording));

    // The folder gone by the game's end, as a disk taken out; then another file put in its place.
    fs::remove_all("games");
    // The save fails but is not lost: the error names the cause and where the bytes went, and
    // those bytes match the recording.
    auto lost = game::SaveRecordingFile(recording, "games/mine.replay", "user");
    ASSERT_FALSE(lost);
    const std::string kept = (fs::path("user") / "recording-2.replay").string();
    EXPECT_EQ(lost.error().Text(),
              "Failed to save the recording to games/mine.replay: there is no folder games; kept "
              "it as " +
                  kept);
    EXPECT_EQ(readFile(kept), bytesOf(recording));

    writeFile("notes.txt", "my notes\n");
    // A file holding something other than a recording is refused here too. The recording is kept
    // elsewhere and the file is left untouched.
    auto refused = game::SaveRecordingFile(recording, "notes.txt", "user");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().Text().find("; kept it as "), std::string::npos);
    EXPECT_EQ(readFile("notes.txt"), "my notes\n");

    // A keep folder that cannot be looked into ends the search with its reason, not in a hang.
    fs::create_directory_symlink("loop", "loop");
    auto unkept = game::SaveRecordingFile(recording, "games/mine.replay", "loop");
    ASSERT_FALSE(unkept);
    EXPECT_NE(unkept.error().Text().find("; it could not be kept either: loop cannot be looked into"),
              std::string::npos)
        << unkept.error().Text();

    // With no keep folder given, the error gives both reasons, and nothing is written.
    auto nowhere = game::SaveRecordingFile(recording, "games/mine.replay", "");
    ASSERT_FALSE(nowhere);
    EXPECT_EQ(nowhere.error().Text(),
              "Failed to save the recording to games/mine.replay: there is no folder games; there "
              "is no folder of the game's to keep it in");
}

}  // namespace
