// Live reload of the art while the game runs, for the people who draw it: Soldier.aseprite,
// Orc.aseprite and background.png are looked at every quarter second of game time (one stat each,
// counted in ticks on the game thread, no thread of our own), and a file whose size, time or
// identity changed is read again. A read that fails keeps the art on show, and new orcs keep the
// last orc file that read well. Since an editor may still be writing, each change is read once
// more half a second later, and every later change is read too, until a read succeeds.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "aseprite/aseprite.h"
#include "common/error.h"
#include "game/constants.h"
#include "game/orc.h"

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

// What a cheap poll can learn about a file without opening it: whether it is there, its size, its
// modification time and which file it is. Two stamps differ when an editor has saved the file,
// whether it wrote in place or renamed a new file over the old one.
struct FileStamp {
    bool exists = false;
    uint64_t size = 0;
    int64_t modifiedNanoseconds = 0;  // as finely as the file system keeps it
    // The file's identity where the system has one (device and inode): a file renamed over the
    // old one is another file even when its size and time match.
    uint64_t device = 0;
    uint64_t fileId = 0;

    bool operator==(const FileStamp&) const = default;
};

struct WatchedFile {
    std::string path;
    quell::Status (*reload)(Game&);  // reads the file and puts it to use, or changes nothing
    FileStamp seen;                  // at the last look, taken before any read that followed it
    int64_t ticksToSecondRead = 0;   // counts down after a change; 0 when none is due
    std::string lastFailure;         // the error of the last read; empty after a good one
};

struct AssetWatch {
    std::array<WatchedFile, 3> files;
    int64_t ticksToPoll = assetPollTicks;
    // The last orc file that read well, which the orcs made from now on wear; none until one has
    // been read or the first orc's is handed over.
    std::optional<aseprite::File> orcArt;
};

// Stamps the three files as they are now: started before start-up reads them, a watch also sees
// a file saved while the game was starting.
std::unique_ptr<AssetWatch> StartWatchingAssets();

// Gives the started game its watch (or none), with the first orc's file as the art of the orcs to
// come.
void AttachAssetWatch(Game& game, std::unique_ptr<AssetWatch> watch);

// One tick of the watch: counts down to the next look and to any second read that is due. A
// failed read logs "Reload of FILE failed: <error>; keeping the current art" when its error is
// not the one the file's last read gave; the same failure again logs nothing.
void WatchAssets(Game& game);

// A new orc in the watched orc art; before any is kept, it reads the file as an unwatched game
// does, and keeps the file when it reads well.
quell::Result<std::unique_ptr<Orc>> NewWatchedOrc(AssetWatch& watch, double x, double y);

}  // namespace game
