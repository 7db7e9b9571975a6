// The orc: walks toward the soldier, recoils and is knocked back when struck, dies on the third
// hit, plays its death animation, flashes and then asks to be removed. Each orc owns its own parse
// of the orc sprite file and its current frame image.
#pragma once

#include <cstdint>
#include <memory>

#include "aseprite/aseprite.h"
#include "common/error.h"
#include "engine/image.h"
#include "game/animation_table.h"
#include "game/constants.h"
#include "game/placement.h"
#include "game/rules.h"

namespace game {

inline constexpr const char* orcSpritePath = "assets/Orc.aseprite";

struct Orc {
    std::unique_ptr<engine::Image> sprite;
    aseprite::File asepriteFile;
    double positionX = 0;
    double positionY = 0;
    bool facingLeft = false;
    int64_t currentFrame = 0;
    double frameTimer = 0;
    double frameDuration = animationFrameSeconds;
    int64_t idleFrameStart = 0, idleFrameEnd = 0;
    int64_t walkFrameStart = 0, walkFrameEnd = 0;
    int64_t attack01FrameStart = 0, attack01FrameEnd = 0;
    int64_t attack02FrameStart = 0, attack02FrameEnd = 0;
    int64_t hurtFrameStart = 0, hurtFrameEnd = 0;
    int64_t deathFrameStart = 0, deathFrameEnd = 0;
    OrcState state = OrcStateWalk;
    double walkSpeed = baseOrcSpeed;
    double patrolLeft = 0;
    double patrolRight = 0;
    bool movingRight = true;
    int64_t health = orcFullHealth;
    int64_t maxHealth = orcFullHealth;
    double hurtTimer = 0;
    double knockbackX = 0;
    double deathTimer = 0;
    double flashTimer = 0;
    bool flashVisible = true;
    int64_t flashCount = 0;
    bool shouldRemove = false;

    quell::Status Update(double playerX);
    void Draw(engine::Image& screen) const;
    Bounds GetBounds() const;
    bool CheckCollisionWithPlayer(double playerX, double playerY) const;
    bool CheckCollisionWithPlayerAttack(double playerX, double playerY,
                                        bool playerFacingLeft) const;
    void TakeDamage(double attackerX);
    bool IsAlive() const { return state != OrcStateDeath; }
    bool ShouldRemove() const { return shouldRemove; }
    int64_t GetHealth() const { return health; }

    void initializeAnimationRanges();
    void setState(OrcState newState);
};

// Reads and parses "assets/Orc.aseprite" anew and shows its frame 0; errors come back unchanged.
quell::Result<std::unique_ptr<Orc>> NewOrc(double x, double y);

// An orc of an orc file already read, showing its frame 0; fails when that cannot be composed.
quell::Result<std::unique_ptr<Orc>> NewOrcWearing(aseprite::File file, double x, double y);

}  // namespace game
