#include "game/asset_watch.h"

#include <string_view>

#include "engine/log.h"
#include "game/asset_reload.h"
#include "game/game.h"
#include "game/orc.h"
#include "game/startup.h"

namespace game {
namespace {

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
    if (status) {
        game.stillPictureChanges += 1;  // a paused scene shows the new art too
    }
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
        {.path = soldierSpritePath, .reload = ReloadSoldier},
        {.path = orcSpritePath, .reload = ReloadOrcArt},
        {.path = backgroundPath, .reload = ReloadBackground},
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
