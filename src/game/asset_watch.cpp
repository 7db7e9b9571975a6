// What reading each art file again does to a running game: the soldier takes the new file, its
// tags and the first frame of his current animation; the background is replaced; the orc file
// becomes the art that orcs made from then on wear. A file that cannot be used changes nothing,
// and the reader's error comes back to be logged.
#include "game/asset_watch.h"

#if defined(_WIN32)
#include <chrono>
#include <filesystem>
#include <system_error>
#else
#include <sys/stat.h>
#endif

#include <string_view>
#include <utility>

#include "aseprite/file_kind.h"
#include "engine/log.h"
#include "game/data_folder.h"
#include "game/game.h"
#include "game/image_loader.h"
#include "game/orc.h"
#include "game/startup.h"

namespace game {
namespace {

// One stat of `path`; a file that cannot be looked at reads as not there.
#if defined(_WIN32)

// Windows has no inode in reach of the standard library; size and time (100 ns steps) serve.
FileStamp StampOf(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        return {};
    }
    const auto modified = std::filesystem::last_write_time(path, error);
    if (error) {
        return {};
    }
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch());
    return {.exists = true, .size = size, .modifiedNanoseconds = sinceEpoch.count()};
}

#else

FileStamp StampOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return {};
    }
    constexpr int64_t nanosecondsPerSecond = 1'000'000'000;
    return {.exists = true,
            .size = static_cast<uint64_t>(status.st_size),
            .modifiedNanoseconds =
                int64_t{status.st_mtim.tv_sec} * nanosecondsPerSecond + status.st_mtim.tv_nsec,
            .device = static_cast<uint64_t>(status.st_dev),
            .fileId = static_cast<uint64_t>(status.st_ino)};
}

#endif

// A sprite file that reads and whose frame 0 composes, as start-up requires of it. A save in
// progress or a file of another kind is named as what it looks like, as sprite-info names it; a
// file that cannot be read keeps the reader's message, which names the reason.
quell::Result<aseprite::File> loadUsableSprite(const std::string& path) {
    auto file = aseprite::LoadFile(path);
    if (!file && file.error().Kind() != aseprite::ErrorReadFile) {
        return quell::Fail(quell::Error(aseprite::DescribeUnparsedSprite(path, file.error()),
                                        file.error().Kind()));
    }
    if (!file) {
        return file;
    }
    if (auto firstFrame = file->GetFrameImage(0); !firstFrame) {
        return quell::Fail(std::move(firstFrame.error()));
    }
    return file;
}

// Logs the tag lines and the file line of start-up when the file differs from the one in use; a
// file saved again unchanged does nothing.
quell::Status reloadSoldier(Game& game) {
    auto file = loadUsableSprite(AssetPath(soldierSpritePath));
    if (!file) {
        return quell::Fail(std::move(file.error()));
    }
    if (*file == game.asepriteFile) {
        return {};
    }
    game.asepriteFile = std::move(*file);
    lookUpAnimationRanges(game);
    logLoadedSoldierFile(game);
    game.restartSoldierAnimation();
    return {};
}

quell::Status reloadBackground(Game& game) {
    auto image = loadImageFromFile(AssetPath(backgroundPath));
    if (!image) {
        return quell::Fail(std::move(image.error()));
    }
    game.backgroundImage = std::move(*image);
    return {};
}

// Keeps the orc file for the orcs still to come.
quell::Status reloadOrcArt(Game& game) {
    auto file = loadUsableSprite(AssetPath(orcSpritePath));
    if (!file) {
        return quell::Fail(std::move(file.error()));
    }
    game.assetWatch->orcArt = std::move(*file);
    return {};
}

// The name the log lines give a file: its path without the folder.
std::string_view fileNameOf(std::string_view path) {
    return path.substr(path.rfind('/') + 1);
}

// A failure is told when it is news: an editor that writes the file in pieces may give several
// bad reads in a row with the same error, while the art on show stays the same.
void read(Game& game, WatchedFile& file) {
    auto status = file.reload(game);
    if (!status && status.error().Text() != file.lastFailure) {
        const std::string_view name = fileNameOf(file.path);
        engine::Log("Reload of %.*s failed: %s; keeping the current art",
                    static_cast<int>(name.size()), name.data(), status.error().Text().c_str());
    }
    file.lastFailure = status ? std::string() : status.error().Text();
}

// The stamp seen is the one from before the read, so that a write landing during or after it
// differs at the next look and the file is read again.
bool changedSinceLastLook(WatchedFile& file) {
    const FileStamp now = StampOf(file.path);
    if (now == file.seen) {
        return false;
    }
    file.seen = now;
    return true;
}

void readAfterChange(Game& game, WatchedFile& file) {
    read(game, file);
    file.ticksToSecondRead = assetSecondReadTicks;
}

}  // namespace

std::unique_ptr<AssetWatch> StartWatchingAssets() {
    auto watch = std::make_unique<AssetWatch>();
    watch->files = {{
        {.path = AssetPath(soldierSpritePath), .reload = reloadSoldier},
        {.path = AssetPath(orcSpritePath), .reload = reloadOrcArt},
        {.path = AssetPath(backgroundPath), .reload = reloadBackground},
    }};
    for (WatchedFile& file : watch->files) {
        file.seen = StampOf(file.path);
    }
    return watch;
}

void AttachAssetWatch(Game& game, std::unique_ptr<AssetWatch> watch) {
    if (watch && !watch->orcArt && !game.orcs.empty()) {
        watch->orcArt = game.orcs.front()->asepriteFile;
    }
    game.assetWatch = std::move(watch);
}

quell::Result<std::unique_ptr<Orc>> NewWatchedOrc(AssetWatch& watch, double x, double y) {
    if (watch.orcArt) {
        return NewOrcWearing(*watch.orcArt, x, y);
    }
    auto orc = NewOrc(x, y);
    if (orc) {
        watch.orcArt = (*orc)->asepriteFile;
    }
    return orc;
}

void WatchAssets(Game& game) {
    AssetWatch& watch = *game.assetWatch;
    watch.ticksToPoll -= 1;
    const bool lookNow = watch.ticksToPoll <= 0;
    if (lookNow) {
        watch.ticksToPoll = assetPollTicks;
    }
    for (WatchedFile& file : watch.files) {
        if (lookNow && changedSinceLastLook(file)) {
            readAfterChange(game, file);
        } else if (file.ticksToSecondRead > 0 && --file.ticksToSecondRead == 0) {
            // Catches the last bytes of a save that the first read came too early for, even when
            // they left size and time as they were.
            read(game, file);
        }
    }
}

}  // namespace game
