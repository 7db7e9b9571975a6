#include "game/best_replay.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/write_file_atomically.h"
#include "engine/log.h"
#include "game/game.h"
#include "game/replay_ticks.h"
#include "game/startup.h"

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

std::string BestReplayPath(const Game& game) {
    if (game.settings.path.empty()) {
        return {};
    }
    return (std::filesystem::path(game.settings.path).parent_path() / bestReplayName).string();
}

void KeepBestReplay(Game& game) {
    const std::string path = BestReplayPath(game);
    if (!game.recording || path.empty()) {
        return;
    }
    FinishRecording(game);
    if (auto kept = KeepIfBest(path, *game.recording); !kept) {
        engine::Log("Failed to keep the best game: %s", kept.error().Text().c_str());
    }
}

bool BestReplayKept(const Game& game) {
    const std::string path = BestReplayPath(game);
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

void WatchBestGame(Game& game) {
    auto best = replay::ReadReplayFile(BestReplayPath(game));
    StartNewGame(game);
    if (!best) {
        engine::Log("Cannot watch the best game: %s", best.error().Text().c_str());
        StartRecording(game);
        return;
    }
    game.watchedReplay = std::make_unique<WatchedReplay>(std::move(*best));
    game.recording.reset();  // a game watched is not the player's
}

}  // namespace game
