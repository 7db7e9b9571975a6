/*
 * Checks a recording by playing it again in a fresh silent game and comparing the two.
 * RerunRecordingIn watches the recording while making a new one of the same game, and
 * FirstDifference compares their event lists and then their outcomes. CheckRecording runs startup,
 * the identity refusal, the rerun and the comparison in that order, stopping at the first that
 * fails. VerifyReplayFile reads the file and turns CheckRecording's kind into a verdict code and a
 * one-line message.
 */
#include "game/replay_verify.h"

#include <algorithm>

#include "common/format.h"
#include "engine/game_loop.h"
#include "game/game.h"
#include "game/replay_ticks.h"
#include "game/rules_identity.h"
#include "game/startup.h"

namespace game {
namespace {

const char* eventName(replay::EventKind kind) {
    // Any kind other than OrcKilled is named as a blow.
    return kind == replay::EventKind::OrcKilled ? "an orc killed" : "a blow to the soldier";
}

std::string describeEvent(const replay::Event* event) {
    if (event == nullptr) {
        // When one list is shorter, its missing event reads as "nothing".
        return "nothing";
    }
    return quell::Format("%s at tick %u", eventName(event->kind), event->tick);
}

}  // namespace

std::string DescribeOutcome(const replay::Outcome& outcome) {
    return quell::Format("%u orcs killed, %s at tick %u (%.1f s)", outcome.orcsKilled,
                         outcome.ending == replay::Ending::GameOver ? "game over" : "stopped",
                         outcome.endTick,
                         static_cast<double>(outcome.endTick) / engine::TicksPerSecond);
}

std::optional<std::string> FirstDifference(const replay::Replay& recorded,
                                           const replay::Replay& played) {
    // Walks the longer list, so an event present on only one side is found.
    const size_t events = std::max(recorded.events.size(), played.events.size());
    for (size_t i = 0; i < events; ++i) {
        const replay::Event* was = i < recorded.events.size() ? &recorded.events[i] : nullptr;
        const replay::Event* is = i < played.events.size() ? &played.events[i] : nullptr;
        if (was != nullptr && is != nullptr && *was == *is) {
            continue;
        }
        // The earlier of the two ticks, a missing side counting as UINT32_MAX: a recorded kill at
        // tick 300 against nothing gives tick 300.
        const uint32_t tick = std::min(was != nullptr ? was->tick : UINT32_MAX,
                                       is != nullptr ? is->tick : UINT32_MAX);
        return quell::Format("tick %u: recorded %s, played %s", tick, describeEvent(was).c_str(),
                             describeEvent(is).c_str());
    }
    // With identical events the outcome can still differ, such as the same kills but stopped
    // instead of game over; it is reported at the earlier end tick.
    if (recorded.outcome != played.outcome) {
        const uint32_t tick = std::min(recorded.outcome.endTick, played.outcome.endTick);
        return quell::Format("tick %u: recorded %s, played %s", tick,
                             DescribeOutcome(recorded.outcome).c_str(),
                             DescribeOutcome(played.outcome).c_str());
    }
    return std::nullopt;
}

quell::Result<replay::Replay> RerunRecording(const replay::Replay& recorded) {
    // A silent game of its own, started only for this rerun.
    auto started = StartUp(StartSound::Silent);
    if (!started) {
        return quell::Fail(started.error());
    }
    return RerunRecordingIn(**started, recorded);
}

quell::Result<replay::Replay> RerunRecordingIn(Game& game, const replay::Replay& recorded) {
    // The watched replay feeds the controls while StartRecording opens a fresh recording of what
    // they do; that second recording is what is returned.
    game.watchedReplay = std::make_unique<WatchedReplay>(recorded);
    StartRecording(game);
    // Each tick that runs takes one of the recording's, and nothing pauses a game with no window:
    // the recording's ticks and the one that notices its end are all the game can ask for.
    for (uint64_t tick = 0; tick <= static_cast<uint64_t>(recorded.tickCount) + 1; ++tick) {
        auto ran = game.UpdateWith(Controls{});  // no player: the recording alone moves the soldier
        // An update's error ends the rerun with that error; a game over stops the loop early.
        if (!ran) {
            return quell::Fail(ran.error());
        }
        if (*ran == engine::Tick::GameOver) {
            break;
        }
    }
    // A rerun that did not reach a game over is closed as stopped, as the recording it follows
    // would be.
    FinishRecording(game);
    return std::move(*game.recording);
}

RecordingCheck CheckRecording(const replay::Replay& recorded) {
    using Kind = RecordingCheck::Kind;
    auto started = StartUp(StartSound::Silent);
    if (!started) {
        return {Kind::GameCannotStart, started.error().Text(), {}};
    }
    // The art read now, which may have changed since the recording was made.
    if (auto refusal = RefusalOf(recorded, IdentityInUse(**started))) {
        // Refused before any tick runs, so a recording made under other rules or art is never
        // reported as a difference.
        return {Kind::OtherIdentity, *refusal, {}};
    }
    auto played = RerunRecordingIn(**started, recorded);
    if (!played) {
        return {Kind::CannotPlay, played.error().Text(), {}};
    }
    // Same needs identical event lists and outcomes; the played outcome goes with both Differs and
    // Same.
    if (auto difference = FirstDifference(recorded, *played)) {
        return {Kind::Differs, "first difference at " + *difference, played->outcome};
    }
    return {Kind::Same, {}, played->outcome};
}

Verdict VerifyReplayFile(const std::string& path) {
    using Kind = RecordingCheck::Kind;
    auto recorded = replay::ReadReplayFile(path);
    // An unreadable file is unusable, and no game is started for it.
    if (!recorded) {
        return {verifyUnusableFile, "replay unusable: " + recorded.error().Text()};
    }
    // A file of format 1 names no rules or art, so nothing tells a changed game from a wrong one.
    const std::string unnamed =
        recorded->identity ? "" : " (format 1: no rules or art identity recorded)";
    const RecordingCheck check = CheckRecording(*recorded);
    // GameCannotStart and CannotPlay share the unusable code with an unreadable file; refusals and
    // differences each have a code of their own.
    switch (check.kind) {
    case Kind::GameCannotStart:
    case Kind::CannotPlay:
        return {verifyUnusableFile, "replay cannot be played: " + check.reason};
    case Kind::OtherIdentity:
        return {verifyOtherIdentity, "replay refused: " + path + ": " + check.reason};
    case Kind::Differs:
        // The format-1 note is added only to the differs and verified lines.
        return {verifiedOtherGame, "replay differs: " + path + ": " + check.reason + unnamed};
    case Kind::Same:
        break;
    }
    return {verifiedSameGame,
            "replay verified: " + path + ": " + DescribeOutcome(check.played) + unnamed};
}

}  // namespace game
