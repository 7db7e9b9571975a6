// A recorded game: the rules and the art it was played under, the soldier's controls held in each
// tick that ran (paused ticks are not game ticks and are not kept), as runs of equal ticks, and
// what came of them: the orcs killed, the tick the game ended in and how, and the tick of each
// kill and each blow the soldier took, so that a game played again can name the first tick where
// it went another way. The byte layout is described in docs/replay-format.md; every number in it
// is little-endian.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"

namespace replay {

inline constexpr char Magic[4] = {'Q', 'B', 'R', 'P'};
// Version 2 added the identity (rules number, art digest) and the tick the art changed in.
inline constexpr uint16_t FormatVersion = 2;
inline constexpr uint16_t FormatVersionWithoutIdentity = 1;
// A ten-minute game takes a few kilobytes; no real recording comes near this.
inline constexpr uint64_t MaxFileBytes = 16u << 20;

inline constexpr std::string_view ErrorNotReplay = "replay.not-replay";
inline constexpr std::string_view ErrorNewerVersion = "replay.newer-version";
inline constexpr std::string_view ErrorDamaged = "replay.damaged";

// The soldier's controls in one tick, one bit each.
enum HeldBit : uint8_t {
    HeldWalkLeft = 1,
    HeldWalkRight = 2,
    HeldSwing = 4,
};
inline constexpr uint8_t HeldAllBits = HeldWalkLeft | HeldWalkRight | HeldSwing;

// `ticks` ticks in a row with the same controls held.
struct InputRun {
    uint8_t held = 0;
    uint32_t ticks = 0;
    bool operator==(const InputRun&) const = default;
};

enum class EventKind : uint8_t { OrcKilled = 1, SoldierHurt = 2 };

// Something the game did in a tick (counted from 1, the first tick that ran).
struct Event {
    uint32_t tick = 0;
    EventKind kind = EventKind::OrcKilled;
    bool operator==(const Event&) const = default;
};

// How the recording ended: the soldier died, or the run stopped first (the window closed, a stop
// signal, the end of a watched recording).
enum class Ending : uint8_t { GameOver = 1, Stopped = 2 };

struct Outcome {
    uint32_t orcsKilled = 0;
    uint32_t endTick = 0;  // the game-over tick, or the last tick recorded
    Ending ending = Ending::Stopped;
    bool operator==(const Outcome&) const = default;
};

// Which rules and which art a game was played under: the rules number the game declares, raised
// with every change that moves a tick, and a digest of everything in the art that a tick reads.
// A game plays a recording as it was played only under the same identity.
struct Identity {
    uint32_t rules = 0;
    uint64_t artDigest = 0;
    bool operator==(const Identity&) const = default;
};

// "rules 3 with art 5e1c0a9b3f2d4e61": the digest in 16 hexadecimal digits.
std::string DescribeIdentity(const Identity& identity);

struct Replay {
    std::string gameVersion;
    // None in a file of format version 1, which predates it.
    std::optional<Identity> identity;
    // The first tick that ran on art other than the identity's (the art files were watched and
    // saved during the game); 0 when the art stayed the same throughout.
    uint32_t artChangedTick = 0;
    uint32_t tickCount = 0;  // the sum of the runs' ticks
    Outcome outcome;
    std::vector<Event> events;  // in tick order
    std::vector<InputRun> runs;
};

// The file's bytes for `recording`: format version 2, or 1 for a recording without an identity.
std::vector<uint8_t> Encode(const Replay& recording);

// Reads a replay from bytes. Every count is checked against the bytes that remain before anything
// is kept, so a damaged or hostile file costs no more memory than its own size. Errors name what
// is wrong: not a replay (ErrorNotReplay), a newer format (ErrorNewerVersion), or a damaged or
// cut-short file (ErrorDamaged).
quell::Result<Replay> Decode(std::span<const uint8_t> bytes);

// Reads and decodes the file at `path` through the game's safe opener: a folder, a FIFO, a device
// or a file over MaxFileBytes is refused without being read. Errors start "PATH: ".
quell::Result<Replay> ReadReplayFile(const std::string& path);

// Encodes `recording` and writes it to `path` whole or not at all (a temporary file renamed over
// it). Errors name the step and the system's reason.
quell::Status WriteReplayFile(const std::string& path, const Replay& recording);

}  // namespace replay
