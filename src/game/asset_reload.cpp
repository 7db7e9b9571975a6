#include "game/asset_reload.h"

#include <utility>

#include "aseprite/file_kind.h"
#include "game/asset_watch.h"
#include "game/game.h"
#include "game/image_loader.h"
#include "game/startup.h"

namespace game {
namespace {

// A save in progress or a file of another kind is named as what it looks like, as sprite-info
// names it; a file that cannot be read keeps the reader's message, which names the reason.
quell::Result<aseprite::File> loadSavedSprite(const char* path) {
    auto file = aseprite::LoadFile(path);
    if (file || file.error().Kind() == aseprite::ErrorReadFile) {
        return file;
    }
    return quell::Fail(quell::Error(aseprite::DescribeUnparsedSprite(path, file.error()),
                                    file.error().Kind()));
}

}  // namespace

quell::Status ReloadSoldier(Game& game) {
    auto file = loadSavedSprite(soldierSpritePath);
    if (!file) {
        return quell::Fail(std::move(file.error()));
    }
    if (auto firstFrame = file->GetFrameImage(0); !firstFrame) {
        return quell::Fail(std::move(firstFrame.error()));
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

quell::Status ReloadBackground(Game& game) {
    auto image = loadImageFromFile(backgroundPath);
    if (!image) {
        return quell::Fail(std::move(image.error()));
    }
    game.backgroundImage = std::move(*image);
    return {};
}

quell::Status ReloadOrcArt(Game& game) {
    auto file = loadSavedSprite(orcSpritePath);
    if (!file) {
        return quell::Fail(std::move(file.error()));
    }
    if (auto firstFrame = file->GetFrameImage(0); !firstFrame) {
        return quell::Fail(std::move(firstFrame.error()));
    }
    game.assetWatch->orcArt = std::move(*file);
    return {};
}

}  // namespace game
