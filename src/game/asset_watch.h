// Live reload of the art while the game runs, for the people who draw it: Soldier.aseprite,
// Orc.aseprite and background.png are looked at every quarter second of game time (one stat each,
// counted in ticks on the game thread, no thread of our own), and a file whose size, time or
// identity changed is read again. A read that fails keeps the art on show and logs one line.
// Since an editor may still be writing, each change is read once more half a second later, and
// every later change is read too, until a read succeeds.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "common/error.h"
#include "game/constants.h"
#include "game/file_stamp.h"

namespace game {

class Game;

// Whole ticks in a span of game time, rounded to the nearest.
constexpr int64_t TicksIn(double seconds) {
    return static_cast<int64_t>(seconds / tickSeconds + 0.5);
}

// From one look at the files to the next: the longest a change goes unnoticed.
inline constexpr int64_t assetPollTicks = TicksIn(0.25);
static_assert(assetPollTicks * tickSeconds <= 0.5, "a saved file shows within half a second");
// From a change to the read that catches an editor which was still writing at the first one.
inline constexpr int64_t assetSecondReadTicks = TicksIn(0.5);

struct WatchedFile {
    const char* path;
    quell::Status (*reload)(Game&);  // reads the file and puts it to use, or changes nothing
    FileStamp seen;                  // at the last look, taken before any read that followed it
    int64_t ticksToSecondRead = 0;   // counts down after a change; 0 when none is due
    bool lastReadFailed = false;
};

struct AssetWatch {
    std::array<WatchedFile, 3> files;
    int64_t ticksToPoll = assetPollTicks;
};

// Stamps the three files as they are now: started before start-up reads them, a watch also sees
// a file saved while the game was starting.
std::unique_ptr<AssetWatch> StartWatchingAssets();

// One tick of the watch: counts down to the next look and to any second read that is due. The
// first failed read after a good one logs "Reload of FILE failed: <error>; keeping the current
// art"; the reads that fail after it log nothing more.
void WatchAssets(Game& game);

}  // namespace game
