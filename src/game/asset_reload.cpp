#include "game/asset_reload.h"

#include <utility>

#include "game/asset_watch.h"
#include "game/game.h"
#include "game/image_loader.h"
#include "game/startup.h"

namespace game {

quell::Status ReloadSoldier(Game& game) {
    auto file = aseprite::LoadFile(soldierSpritePath);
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
    auto file = aseprite::LoadFile(orcSpritePath);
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
