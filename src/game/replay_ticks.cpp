/*
 * Links the running game to replays. Each tick's controls come from the player or, while watching,
 * from the playback, and each tick that ran is appended to the game's own recording as its held
 * bits plus the kills and the hurt it brought. MarksOf has to be taken before a tick runs, since
 * RecordTick compares kills and health against it. A recording is opened by StartRecording and
 * closed as stopped by FinishRecording unless a game over already closed it.
 */
#include "game/replay_ticks.h"

#include "common/version.h"
#include "engine/log.h"
#include "game/game.h"
#include "game/rules_identity.h"

namespace game {

TickMarks MarksOf(const Game& game) {
    return {.orcsKilled = game.orcsKilled, .playerHealth = game.playerHealth};
}

std::optional<Controls> NextTickControls(Game& game, const Controls& player) {
    if (!game.watchedReplay) {
        // Without a watched replay the player's controls pass through whole.
        return player;
    }
    const auto bits = game.watchedReplay->playback.Next();
    if (!bits) {
        // nullopt once the playback has no tick left: the caller sees the recording's end.
        return std::nullopt;
    }
    // Only walking and the sword come from the recording; the rest of the player's controls, such
    // as the pause and the overlay, stay live.
    return WithHeldBits(player, *bits);
}

void RecordTick(Game& game, const Controls& used, const TickMarks& before,
                engine::Tick tick) {
    if (!game.recording) {
        return;
    }
    replay::Replay& recording = *game.recording;
    replay::AddTick(recording, HeldBits(used));
    // artChangedTick 0 means no change noted yet; once it is set the check is skipped, so it keeps
    // the first tick that differed.
    if (recording.identity && recording.artChangedTick == 0 &&
        !ArtInUseIs(game, recording.identity->artDigest)) {
        recording.artChangedTick = recording.tickCount;  // a saved file, watched or an orc's
    }
    // One event per kill: a tick that takes orcsKilled from 5 to 7 adds two OrcKilled events.
    for (int64_t kill = before.orcsKilled; kill < game.orcsKilled; ++kill) {
        replay::AddEvent(recording, replay::EventKind::OrcKilled);
    }
    // Any drop in health within a tick adds a single SoldierHurt event.
    if (game.playerHealth < before.playerHealth) {
        replay::AddEvent(recording, replay::EventKind::SoldierHurt);
    }
    if (tick == engine::Tick::GameOver) {
        replay::Finish(recording, static_cast<uint32_t>(game.orcsKilled),
                       replay::Ending::GameOver);
    }
}

void EndWatchedReplay(Game& game) {
    engine::Log("Replay over: the recording ends after %lld orcs killed, the soldier alive.",
                static_cast<long long>(game.orcsKilled));
    FinishRecording(game);
}

void StartRecording(Game& game) {
    game.recording = std::make_unique<replay::Replay>();
    // A fresh recording is unsaved, so SaveRecording writes it even after an earlier one was
    // written.
    game.recordTo.saved = false;
    game.recording->gameVersion = quell::versionText;
    game.recording->identity = IdentityInUse(game);
}

void FinishRecording(Game& game) {
    // A game-over recording was already finished by RecordTick and keeps its ending; anything else
    // is finished as stopped with the current kills.
    if (game.recording && game.recording->outcome.ending != replay::Ending::GameOver) {
        replay::Finish(*game.recording, static_cast<uint32_t>(game.orcsKilled),
                       replay::Ending::Stopped);
    }
}

uint8_t HeldBits(const Controls& controls) {
    // Only these three actions are stored, so a recording carries nothing else of the controls.
    return static_cast<uint8_t>((controls.walkLeft ? replay::HeldWalkLeft : 0) |
                                (controls.walkRight ? replay::HeldWalkRight : 0) |
                                (controls.swing ? replay::HeldSwing : 0));
}

Controls WithHeldBits(Controls controls, uint8_t bits) {
    controls.walkLeft = (bits & replay::HeldWalkLeft) != 0;
    controls.walkRight = (bits & replay::HeldWalkRight) != 0;
    controls.swing = (bits & replay::HeldSwing) != 0;
    return controls;
}

}  // namespace game
