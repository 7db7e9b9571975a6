// Playing a recording again with no window and no sound, as fast as the machine goes, and telling
// whether it gives the recorded game: the same kills and blows in the same ticks, and the same end.
#pragma once

#include <optional>
#include <string>

#include "replay/replay_file.h"

namespace game {

// Exit statuses of a verification.
inline constexpr int verifiedSameGame = 0;
inline constexpr int verifiedOtherGame = 1;
inline constexpr int verifyUnusableFile = 2;
// A recording of other rules or art, or whose art changed while it was recorded: not played.
inline constexpr int verifyOtherIdentity = 2;

struct Verdict {
    int exitStatus = verifyUnusableFile;
    std::string line;  // what to print, one line
};

// The first way `played` went otherwise than `recorded`, as "tick T: recorded ..., played ...";
// nothing when they are the same game.
std::optional<std::string> FirstDifference(const replay::Replay& recorded,
                                           const replay::Replay& played);

// "12 orcs killed, game over at tick 3456 (57.6 s)".
std::string DescribeOutcome(const replay::Outcome& outcome);

class Game;

// The recording run again through the game's own start-up and UpdateWith, from the assets in the
// working folder. It is recorded as it plays, and compared with the recording.
quell::Result<replay::Replay> RerunRecording(const replay::Replay& recorded);
// The same in a game just started.
quell::Result<replay::Replay> RerunRecordingIn(Game& game, const replay::Replay& recorded);

// How a recording played again in a game just started went, with the reason when it did not give
// the recorded game: the start-up's failure, the refusal of other rules or art (or art changed
// while it was recorded), why it could not be played, or the first difference.
struct RecordingCheck {
    enum class Kind { Same, GameCannotStart, OtherIdentity, CannotPlay, Differs };
    Kind kind = Kind::GameCannotStart;
    std::string reason;
    replay::Outcome played;
};
RecordingCheck CheckRecording(const replay::Replay& recorded);

// Reads the file at `path`, refuses it when it was recorded under other rules or art (or its art
// changed while it was recorded), else plays it again and says how it went.
Verdict VerifyReplayFile(const std::string& path);

}  // namespace game
