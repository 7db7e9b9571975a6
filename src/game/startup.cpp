#include "game/startup.h"

#include <array>
#include <string>

#include "engine/log.h"
#include "game/image_loader.h"
#include "game/soldier.h"
#include "game/sound.h"

namespace game {
namespace {

// One of the soldier's animations: the tag that names its frames, where the range is stored, and
// what start-up says about it. The attack is drawn from "Attack02" but reported as Attack01.
struct AnimationTag {
    const char* tagName;
    const char* reportedName;
    int64_t Game::*start;
    int64_t Game::*end;
    int64_t fallbackStart;
    int64_t fallbackEnd;
};

constexpr std::array<AnimationTag, 5> soldierAnimations = {{
    {"Idle", "Idle", &Game::idleFrameStart, &Game::idleFrameEnd, 0, 0},
    {"Walk", "Walk", &Game::walkFrameStart, &Game::walkFrameEnd, 6, 13},
    {"Attack02", "Attack01", &Game::attackFrameStart, &Game::attackFrameEnd, 14, 19},
    {"Hurt", "Hurt", &Game::hurtFrameStart, &Game::hurtFrameEnd, 20, 25},
    {"Death", "Death", &Game::deathFrameStart, &Game::deathFrameEnd, 26, 31},
}};

constexpr double firstOrcX = 300;

// Names compare byte for byte, and the last tag of a name wins.
void lookUpAnimationRanges(Game& game) {
    std::array<const aseprite::Tag*, soldierAnimations.size()> found{};
    for (const aseprite::Tag& tag : game.asepriteFile.Tags) {
        for (size_t i = 0; i < soldierAnimations.size(); ++i) {
            if (tag.Name == soldierAnimations[i].tagName) {
                found[i] = &tag;
            }
        }
    }
    for (size_t i = 0; i < soldierAnimations.size(); ++i) {
        const AnimationTag& animation = soldierAnimations[i];
        if (found[i] != nullptr) {
            game.*animation.start = found[i]->FromFrame;
            game.*animation.end = found[i]->ToFrame;
            engine::Log("Found %s animation: frames %lld-%lld", animation.reportedName,
                        static_cast<long long>(game.*animation.start),
                        static_cast<long long>(game.*animation.end));
        } else {
            game.*animation.start = animation.fallbackStart;
            game.*animation.end = animation.fallbackEnd;
            engine::Log("Warning: %s animation tag not found", animation.reportedName);
        }
    }
}

void setStartValues(Game& game) {
    game.currentFrame = game.idleFrameStart;
    game.frameDuration = animationFrameSeconds;
    game.frameTimer = 0;
    game.positionX = 0;
    game.isWalking = false;
    game.facingLeft = false;
    game.walkSpeed = 5;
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
    game.spawnInterval = 9;
}

quell::Error failure(const char* prefix, quell::Error cause) {
    return quell::Error::Wrap(prefix, std::move(cause));
}

}  // namespace

quell::Result<std::unique_ptr<Game>> StartUp() {
    auto game = std::make_unique<Game>();

    // The music starts here and plays while the rest of start-up runs.
    if (auto sound = SetUpSound(*game); !sound) {
        return quell::Fail(sound.error());
    }

    auto background = loadImageFromFile("assets/background.png");
    if (!background) {
        return quell::Fail(failure("Failed to load background.png: ", background.error()));
    }
    game->backgroundImage = std::move(*background);

    auto soldierFile = aseprite::LoadFile("assets/Soldier.aseprite");
    if (!soldierFile) {
        return quell::Fail(failure("Failed to load Soldier.aseprite: ", soldierFile.error()));
    }
    game->asepriteFile = std::move(*soldierFile);

    // Frame 0 whatever the idle range says; the picture follows currentFrame from the first
    // advance.
    auto firstSprite = game->asepriteFile.GetFrameImage(0).and_then(imageFromPicture);
    if (!firstSprite) {
        return quell::Fail(failure("Failed to get frame image: ", firstSprite.error()));
    }
    game->soldierSprite = std::move(*firstSprite);

    lookUpAnimationRanges(*game);
    setStartValues(*game);

    auto firstOrc = NewOrc(firstOrcX, groundOffsetY);
    if (!firstOrc) {
        return quell::Fail(failure("Failed to create orc: ", firstOrc.error()));
    }
    game->orcs.push_back(std::move(*firstOrc));

    const aseprite::Header& header = game->asepriteFile.Header;
    engine::Log("Loaded Aseprite file: %dx%d, %d frames, %d bpp", header.Width, header.Height,
                header.Frames, header.ColorDepth);
    return game;
}

}  // namespace game
