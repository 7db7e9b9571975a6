// The file that --record names. It is looked at before the window opens, so that no game is
// played for a file that cannot take it and no other file is ever replaced by a recording. The
// game is written there when it ends (each game, with --play-again) and when the run ends; when it
// cannot be written then (a full disk, a folder gone, another file put in its place), it is kept in
// the player's folder for the game instead, and the line says where.
#pragma once

#include <string>

#include "common/error.h"
#include "replay/replay_file.h"

namespace game {

// The name a recording kept in the player's folder for the game takes, N the first number free.
inline constexpr const char* keptRecordingName = "recording-%d.replay";

class Game;

// Where --record writes the game, and how that went.
struct RecordTo {
    std::string path;     // empty when --record was not asked for
    bool saved = false;   // the recording as it stands has been written (or kept elsewhere)
    bool failed = false;  // a recording could not be written where asked: the run ends with 1
};

// Passes when a recording may go to `path`: its folder is there and a file can be made in it, and
// at `path` there is nothing, an empty file or a recording. Fails with the reason, which the
// caller puts after "Cannot record to PATH: ".
quell::Status CheckRecordingFile(const std::string& path);

// Writes `recording` to `path` when CheckRecordingFile still passes; otherwise, or when the write
// fails, to the first free "recording-N.replay" in `keepFolder` (the settings' folder; empty when
// there is none). Fails with the whole line to log: what went wrong and where the recording
// was kept, or that it could not be kept either. Returns the path written.
quell::Result<std::string> SaveRecordingFile(const replay::Replay& recording,
                                             const std::string& path,
                                             const std::string& keepFolder);

// Writes the game's recording, when it is recorded for --record and not written yet, ended as
// stopped if it has not ended; a failure is logged and marks the run as failed (game.recordTo).
void SaveRecording(Game& game);

}  // namespace game
