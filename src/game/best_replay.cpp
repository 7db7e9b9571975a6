#include "game/best_replay.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/write_file_atomically.h"
#include "engine/log.h"

namespace game {

bool BeatsBest(const replay::Outcome& challenger, const replay::Outcome& best) {
    if (challenger.orcsKilled != best.orcsKilled) {
        return challenger.orcsKilled > best.orcsKilled;
    }
    return challenger.endTick > best.endTick;
}

quell::Result<bool> KeepIfBest(const std::string& path, const replay::Replay& finished) {
    auto kept = replay::ReadReplayFile(path);
    if (kept && !BeatsBest(finished.outcome, kept->outcome)) {
        return false;
    }
    std::error_code error;
    if (!kept && std::filesystem::symlink_status(path, error).type() !=
                     std::filesystem::file_type::not_found) {
        engine::Log("The best game's recording is replaced: %s", kept.error().Text().c_str());
    }
    const auto bytes = replay::Encode(finished);
    auto written = quell::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!written) {
        return quell::Fail(written.error());
    }
    return true;
}

}  // namespace game
