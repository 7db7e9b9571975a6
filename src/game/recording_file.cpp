/*
 * Checks and writes the --record file. CheckRecordingFile looks at the folder, at what already
 * lies at the path and at whether an atomic write can be made there. SaveRecordingFile repeats
 * that check at save time before writing, and on failure falls back to the first free numbered
 * name in the keep folder. SaveRecording ties this to the game: it ends an unfinished recording as
 * stopped, writes each recording once through recordTo.saved, and turns a failure into a logged
 * line and recordTo.failed.
 */
#include "game/recording_file.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/asset_file.h"
#include "common/format.h"
#include "common/write_file_atomically.h"
#include "engine/log.h"
#include "game/game.h"
#include "game/replay_ticks.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Enough to read a recording's magic; the cap only keeps the opener's rules (no FIFO, no device).
constexpr quell::FileCap recordingLookCap{UINT64_MAX, "a recording"};

// Whether what lies at `path` may be replaced by a recording: nothing, an empty file or a file
// that starts as a recording does.
quell::Status checkWhatLiesThere(const std::string& path) {
    // The error_code overload keeps a failed look from throwing; any type other than not found or
    // a folder goes on to the opener, which gives its own reason.
    std::error_code error;
    const auto status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) {
        return {};
    }
    if (status.type() == fs::file_type::directory) {
        return quell::Fail("it is a folder");
    }
    auto file = quell::OpenAssetFile(path, recordingLookCap);
    if (!file) {
        return quell::Fail(file.error());
    }
    if (file->Size() == 0) {
        return {};
    }
    // Only the magic's length is read: a file shorter than the magic, or one whose start differs
    // byte for byte, is refused.
    std::array<uint8_t, sizeof replay::Magic> start{};
    auto read = file->Read(start);
    if (!read) {
        return quell::Fail(read.error());
    }
    if (*read < start.size() || std::memcmp(start.data(), replay::Magic, start.size()) != 0) {
        return quell::Fail(
            "it holds something other than a recording, which the game does not replace");
    }
    return {};
}

std::string folderOf(const std::string& path) {
    const auto folder = fs::path(path).parent_path();
    // A bare file name has an empty parent, so "game.replay" is looked for in ".".
    return folder.empty() ? std::string(".") : folder.string();
}

// The first "recording-N.replay" in `folder` that is not there yet. A folder that cannot be
// looked into, or that is full of kept recordings, ends the search rather than the game.
quell::Result<std::string> freeKeepPath(const std::string& folder) {
    // Numbers are tried from 1 upward, so the search ends after 10000 existence checks at most
    // instead of running on.
    constexpr int mostKeptRecordings = 10000;
    for (int number = 1; number <= mostKeptRecordings; ++number) {
        std::string path = (fs::path(folder) / quell::Format(keptRecordingName, number)).string();
        std::error_code error;
        const bool there = fs::exists(path, error);
        // An error on any number ends the search with the folder's name and the system's message,
        // rather than trying the next number.
        if (error) {
            return quell::Fail(quell::Format("%s cannot be looked into: %s", folder.c_str(),
                                             error.message().c_str()));
        }
        if (!there) {
            return path;
        }
    }
    return quell::Fail(quell::Format("%s already holds %d kept recordings", folder.c_str(),
                                     mostKeptRecordings));
}

}  // namespace

quell::Status CheckRecordingFile(const std::string& path) {
    const std::string folder = folderOf(path);
    std::error_code error;
    // The is_directory error is not read: any failure to see a folder reads as there being no
    // folder.
    if (!fs::is_directory(folder, error)) {
        return quell::Fail(quell::Format("there is no folder %s", folder.c_str()));
    }
    if (auto there = checkWhatLiesThere(path); !there) {
        return there;
    }
    // Passing needs all three in turn: the folder, what lies at the path, and
    // CheckCanWriteAtomically.
    return quell::CheckCanWriteAtomically(path);
}

quell::Result<std::string> SaveRecordingFile(const replay::Replay& recording,
                                             const std::string& path,
                                             const std::string& keepFolder) {
    // The check runs again because another file may have been put at the path since the start;
    // and_then skips the write when it fails, so one failure text covers both.
    auto written =
        CheckRecordingFile(path).and_then([&] { return replay::WriteReplayFile(path, recording); });
    if (written) {
        return path;
    }
    const std::string failure = quell::Format("Failed to save the recording to %s: %s",
                                              path.c_str(), written.error().Text().c_str());
    // An empty keep folder means there is nowhere to keep the recording, and the line says so.
    if (keepFolder.empty()) {
        return quell::Fail(failure + "; there is no folder of the game's to keep it in");
    }
    const auto kept = freeKeepPath(keepFolder);
    // kept holds either a free path or the search's failure; and_then writes only in the first
    // case, so keeping.error() reports whichever went wrong.
    auto keeping = kept.and_then([&](const std::string& keptPath) {
        return replay::WriteReplayFile(keptPath, recording);
    });
    if (!keeping) {
        return quell::Fail(failure + "; it could not be kept either: " + keeping.error().Text());
    }
    // Still a failure even though the recording was kept: the caller logs this line, which names
    // the kept path, and marks the run failed.
    return quell::Fail(failure + "; kept it as " + *kept);
}

void SaveRecording(Game& game) {
    RecordTo& to = game.recordTo;
    // Nothing to do without a recording, without --record, or when this recording is already
    // written; StartRecording clears saved for the next one.
    if (!game.recording || to.path.empty() || to.saved) {
        return;
    }
    // Ends an unfinished recording as stopped before it is written, so the file carries an
    // outcome.
    FinishRecording(game);
    // The keep folder is the settings file's folder; an empty settings path leaves it empty.
    const std::string keepFolder = game.settings.path.empty()
                                       ? std::string()
                                       : fs::path(game.settings.path).parent_path().string();
    auto saved = SaveRecordingFile(*game.recording, to.path, keepFolder);
    if (!saved) {
        engine::Log("%s", saved.error().Text().c_str());
        to.failed = true;
    }
    // Set even after a failure, so a failed save is logged once and not tried again for this
    // recording.
    to.saved = true;
}

}  // namespace game
