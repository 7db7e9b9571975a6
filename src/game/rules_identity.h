// Which game a recording needs to be played as it was: the rules number, declared here and nowhere
// else, and the digest of what a tick reads from the art. Two builds with the same identity play
// the same input to the same game, tick for tick; a recording of another identity is refused
// rather than played wrongly. The replay file keeps the identity (replay::Identity).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "aseprite/aseprite.h"
#include "common/error.h"
#include "game/data_folder.h"
#include "replay/replay_file.h"

namespace game {

class Game;

// Raised by one with every change that moves a tick: a rule or one of its numbers, the order of a
// tick's steps, the arithmetic, which tag an animation is read from. The golden replays
// (tests/replays) are made again after it is raised: scripts/regenerate-replays.
inline constexpr uint32_t rulesNumber = 1;

// The digest of what ticks read from the two characters' sprite files, each in turn, the
// soldier's first: the canvas's width and height (an orc's box is its canvas enlarged), and the
// frame range the game plays for each animation of the character's table, its tag's or its
// fallback (frames advance, wrap and end within them). Pixels, the frame count, cels, the
// background and the sounds are left out: no tick reads them.
uint64_t ArtDigest(const aseprite::File& soldier, const aseprite::File& orc);

// The identity of this build playing with this art.
replay::Identity IdentityOf(const aseprite::File& soldier, const aseprite::File& orc);

// This build's identity with the sprite files in `assetsFolder`, as a replay to be played here
// must carry it. Errors name the file that cannot be read.
quell::Result<replay::Identity> ThisGameIdentity(
    const std::string& assetsFolder = AssetPath("assets"));

// The identity of the art a started game plays with: the soldier's file, and the first orc's (or
// the orc file that the next orc will wear, when there is no orc).
replay::Identity IdentityInUse(const Game& game);

// Whether every character on the field wears art of this digest (with no orc on the field, the
// soldier and the watched orc file).
bool ArtInUseIs(const Game& game, uint64_t artDigest);

// Why `recording` cannot be played here, by a game of identity `ours`, as one line; nothing when
// it can. "recorded under rules 3 with art …, this game plays rules 4 with art …", or "the art
// changed in tick 812 while it was recorded". A recording of format 1 has no identity and is not
// refused for it: nothing says whether it is this game.
std::optional<std::string> RefusalOf(const replay::Replay& recording,
                                     const replay::Identity& ours);

}  // namespace game
