#include "game/startup.h"

#include <array>
#include <future>
#include <string>
#include <utility>

#include "engine/log.h"
#include "game/animation_table.h"
#include "game/data_folder.h"
#include "game/image_loader.h"
#include "game/soldier.h"
#include "game/sound.h"
#include "game/spawn_schedule.h"
#include "game/stoppable_wait.h"

namespace game {
namespace {

// What start-up calls each of the soldier's animations, in the order of SoldierAnimation.
constexpr std::array<const char*, soldierAnimations.size()> reportedNames = {
    "Idle", "Walk", "Attack01", "Hurt", "Death"};

void setStartValues(Game& game) {
    game.currentFrame = game.idleFrameStart;
    game.frameDuration = animationFrameSeconds;
    game.frameTimer = 0;
    game.positionX = 0;
    game.isWalking = false;
    game.facingLeft = false;
    game.walkSpeed = soldierWalkSpeed;
    game.isAttacking = false;
    game.playerState = PlayerStateAlive;
    game.playerHealth = soldierFullHealth;
    game.deathTimer = 0;
    game.flashTimer = 0;
    game.flashVisible = true;
    game.flashCount = 0;
    game.orcsKilled = 0;
    game.orcs.clear();
    game.spawnTimer = 0;
    game.spawnInterval = firstSpawnInterval;
}

quell::Error failure(const char* prefix, quell::Error cause) {
    return quell::Error::Wrap(prefix, std::move(cause));
}

// What start-up reads from the art files: the background, the soldier's sprite file and first
// picture, and the first orc (or why it could not be made).
struct Art {
    std::unique_ptr<engine::Image> background;
    aseprite::File soldierFile;
    std::unique_ptr<engine::Image> soldierSprite;
    quell::Result<std::unique_ptr<Orc>> firstOrc;
};

// The background, then the soldier's file and his first picture (frame 0 whatever the idle range
// says; the picture follows currentFrame from the first advance), then the first orc, whose
// failure is reported later, after the soldier's animation lines.
quell::Result<Art> loadArt() {
    Art art;
    auto background = loadImageFromFile(AssetPath(backgroundPath));
    if (!background) {
        return quell::Fail(failure("Failed to load background.png: ", background.error()));
    }
    art.background = std::move(*background);

    auto soldierFile = aseprite::LoadFile(AssetPath(soldierSpritePath));
    if (!soldierFile) {
        return quell::Fail(failure("Failed to load Soldier.aseprite: ", soldierFile.error()));
    }
    art.soldierFile = std::move(*soldierFile);

    auto firstSprite = art.soldierFile.GetFrameImage(0).and_then(imageFromPicture);
    if (!firstSprite) {
        return quell::Fail(failure("Failed to get frame image: ", firstSprite.error()));
    }
    art.soldierSprite = std::move(*firstSprite);

    art.firstOrc = NewOrc(firstOrcX, groundOffsetY);
    return art;
}

}  // namespace

void StartNewGame(Game& game) {
    setStartValues(game);
    game.paused = false;
    game.composeSoldierFrame();
    AddNewOrc(game, firstOrcX);
}

void lookUpAnimationRanges(Game& game) {
    for (size_t i = 0; i < soldierAnimations.size(); ++i) {
        const auto animation = static_cast<SoldierAnimation>(i);
        const FrameRange range = RangeIn(game.asepriteFile, soldierAnimations[i]);
        SetSoldierRange(game, animation, range);
        if (LastTagNamed(game.asepriteFile.Tags, soldierAnimations[i].tag) != nullptr) {
            engine::Log("Found %s animation: frames %lld-%lld", reportedNames[i],
                        static_cast<long long>(range.start), static_cast<long long>(range.end));
        } else {
            engine::Log("Warning: %s animation tag not found", reportedNames[i]);
        }
    }
}

void logLoadedSoldierFile(const Game& game) {
    const aseprite::Header& header = game.asepriteFile.Header;
    engine::Log("Loaded Aseprite file: %dx%d, %d frames, %d bpp", header.Width, header.Height,
                header.Frames, header.ColorDepth);
}

quell::Result<std::unique_ptr<Game>> StartUp(StartSound sound) {
    // The art is read on a thread of its own while the sound starts: reading it is work on memory
    // alone, no SDL, no log line. Not in the browser build, which has no threads, nor on Windows,
    // where MinGW's runtime may free a thread's thread-local objects before their destructors run
    // as it ends, which the sprite reader's per-thread inflater does not survive: both read the
    // art in turn, after the sound.
#if defined(__EMSCRIPTEN__) || defined(_WIN32)
    auto loading = std::async(std::launch::deferred, loadArt);
#else
    auto loading = RunOnOwnThread(loadArt);
#endif
    auto game = std::make_unique<Game>();

    // The music starts here and plays while the rest of start-up runs.
    if (sound == StartSound::Play) {
        if (auto started = SetUpSound(*game); !started) {
            return quell::Fail(started.error());
        }
    }

    auto waited = WaitUnlessStopped(loading);
    if (!waited) {
        return quell::Fail("start-up stopped before the art was read");
    }
    auto& art = *waited;
    if (!art) {
        return quell::Fail(art.error());
    }
    game->backgroundImage = std::move(art->background);
    game->asepriteFile = std::move(art->soldierFile);
    game->soldierSprite = std::move(art->soldierSprite);

    lookUpAnimationRanges(*game);
    setStartValues(*game);
    if (!art->firstOrc) {
        return quell::Fail(failure("Failed to create orc: ", art->firstOrc.error()));
    }
    game->orcs.push_back(std::move(*art->firstOrc));

    logLoadedSoldierFile(*game);
    return game;
}

}  // namespace game
