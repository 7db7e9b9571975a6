/*
 * Decides whether a finished game's recording replaces the kept best one, and rates the kept
 * recording for the end screen. KeepBestReplay finishes the recording before KeepIfBest compares
 * it. BestGameOf and WatchBestGame each read the file afresh and judge it against IdentityInUse.
 */
#include "game/best_replay.h"

#include <filesystem>
#include <system_error>

#include "engine/log.h"
#include "game/game.h"
#include "game/replay_ticks.h"
#include "game/rules_identity.h"
#include "game/startup.h"

namespace game {

// Kills decide first, and on equal kills the later endTick wins, so a full tie keeps the existing
// best: 5 kills at tick 900 beats 5 at 800 but not 6 at 100.
bool BeatsBest(const replay::Outcome& challenger, const replay::Outcome& best) {
    if (challenger.orcsKilled != best.orcsKilled) {
        return challenger.orcsKilled > best.orcsKilled;
    }
    return challenger.endTick > best.endTick;
}

quell::Result<bool> KeepIfBest(const std::string& path, const replay::Replay& finished,
                               int64_t bestScore) {
    if (finished.outcome.orcsKilled < bestScore) {
        return false;  // not the game of the best score
    }
    auto kept = replay::ReadReplayFile(path);
    // A readable kept recording of at least as many kills stays when its identity differs or it is
    // not beaten. One of fewer kills is always replaced: a kept 7 under other rules stays against
    // a finished 7 but gives way to an 8.
    if (kept && kept->outcome.orcsKilled >= finished.outcome.orcsKilled &&
        (kept->identity != finished.identity || !BeatsBest(finished.outcome, kept->outcome))) {
        return false;
    }
    std::error_code error;
    // Only an unreadable file that is actually there is logged; when nothing is at the path, the
    // recording is written without a log line.
    if (!kept && std::filesystem::symlink_status(path, error).type() !=
                     std::filesystem::file_type::not_found) {
        engine::Log("The best game's recording is replaced: %s", kept.error().Text().c_str());
    }
    if (auto written = replay::WriteReplayFile(path, finished); !written) {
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
    if (auto kept = KeepIfBest(path, *game.recording, game.settings.settings.best); !kept) {
        engine::Log("Failed to keep the best game: %s", kept.error().Text().c_str());
    }
}

BestGame BestGameOf(const Game& game) {
    const std::string path = BestReplayPath(game);
    if (path.empty()) {
        return BestGame::None;
    }
    const auto kept = replay::ReadReplayFile(path);
    const int64_t best = game.settings.settings.best;
    if (!kept) {
        std::error_code error;
        const bool there = std::filesystem::symlink_status(path, error).type() !=
                           std::filesystem::file_type::not_found;
        // With no readable file, a file on disk or a best score above 0 means a recording should
        // exist; with neither, there is simply no best yet.
        return there || best > 0 ? BestGame::Lost : BestGame::None;
    }
    const replay::Identity ours = IdentityInUse(game);
    if (!kept->identity || kept->identity->rules < ours.rules) {
        return BestGame::EarlierRules;
    }
    if (kept->identity->rules != ours.rules) {
        return BestGame::OtherRules;
    }
    // Rules match here, so another identity means other art; a matching one still needs its kills
    // to equal the stored best.
    if (kept->identity != ours || kept->artChangedTick != 0) {
        return BestGame::OtherArt;  // or art saved while it was played
    }
    return kept->outcome.orcsKilled == best ? BestGame::Watchable : BestGame::Lost;
}

std::string_view BestGameNote(BestGame best) {
    switch (best) {
        case BestGame::Lost:
            return "The best game's recording is lost";
        case BestGame::EarlierRules:
            return "The best game was played under earlier rules";
        case BestGame::OtherRules:
            return "The best game was played under other rules";
        case BestGame::OtherArt:
            return "The best game was played with other art";
        case BestGame::None:
        case BestGame::Watchable:
            break;
    }
    return {};
}

void WatchBestGame(Game& game) {
    auto best = replay::ReadReplayFile(BestReplayPath(game));
    StartNewGame(game);
    if (best) {
        // RefusalOf turns a readable recording of other rules or art into a failure, so it takes
        // the same log-and-record path as an unreadable one.
        if (auto refusal = RefusalOf(*best, IdentityInUse(game))) {
            best = quell::Fail(*refusal);
        }
    }
    if (!best) {
        engine::Log("Cannot watch the best game: %s", best.error().Text().c_str());
        StartRecording(game);
        return;
    }
    game.watchedReplay = std::make_unique<WatchedReplay>(std::move(*best));
    // With no recording, KeepBestReplay returns early, so the watched game is never written as a
    // best.
    game.recording.reset();  // a game watched is not the player's
}

}  // namespace game
