// Each character's animation table: for every animation, the tag the game looks up in the sprite
// file (names compare byte for byte, and the last tag of a name wins), the range it falls back to
// when the file lacks the tag, and what a frame advance past the range's end does. Plain data and
// lookups without SDL: tools/sprite-info reads the same table to tell what a player will see.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "aseprite/aseprite.h"

namespace game {

// Frames start to end, both included.
struct FrameRange {
    int64_t start = 0;
    int64_t end = 0;
};

// What a frame advance past the end of a range does.
enum Playback {
    PlaybackLoop,      // back to the range's start
    PlaybackOnce,      // the animation is over and the character's state moves on
    PlaybackHoldLast,  // the end frame stays
};

struct Animation {
    std::string_view tag;
    FrameRange fallback;  // when the file has no tag of that name
    Playback playback = PlaybackLoop;
    bool entered = true;    // false: nothing in the game ever puts the character in this state
    std::string_view what;  // what it shows, in the words of the tools' reports
};

enum SoldierAnimation : size_t {
    SoldierAnimationIdle,
    SoldierAnimationWalk,
    SoldierAnimationAttack,
    SoldierAnimationHurt,
    SoldierAnimationDeath,
};

// The sword stroke is drawn from "Attack02"; the game never plays "Attack01".
inline constexpr std::array<Animation, 5> soldierAnimations = {{
    {"Idle", {0, 0}, PlaybackLoop, true, "idle"},
    {"Walk", {6, 13}, PlaybackLoop, true, "walk"},
    {"Attack02", {14, 19}, PlaybackOnce, true, "sword attack"},
    {"Hurt", {20, 25}, PlaybackOnce, true, "hurt"},
    {"Death", {26, 31}, PlaybackHoldLast, true, "death"},
}};

// The orc's states, each with its animation.
enum OrcState : int64_t {
    OrcStateIdle = 0,
    OrcStateWalk = 1,
    OrcStateAttack01 = 2,
    OrcStateAttack02 = 3,
    OrcStateHurt = 4,
    OrcStateDeath = 5,
};

// In the order of OrcState. Only the orc's "Death" has a capital; a range the file lacks stays at
// frame 0. Orcs only walk, recoil and die: nothing makes one idle or attack.
inline constexpr std::array<Animation, 6> orcAnimations = {{
    {"idle", {}, PlaybackLoop, false, "idle"},
    {"walk", {}, PlaybackLoop, true, "walk"},
    {"attack01", {}, PlaybackOnce, false, "attack"},
    {"attack02", {}, PlaybackOnce, false, "attack"},
    {"hurt", {}, PlaybackLoop, true, "hurt"},
    {"Death", {}, PlaybackHoldLast, true, "death"},
}};
static_assert(orcAnimations.size() == static_cast<size_t>(OrcStateDeath) + 1);

// The tag the game takes for a name: the last one of that name, or none.
inline const aseprite::Tag* LastTagNamed(std::span<const aseprite::Tag> tags,
                                         std::string_view name) {
    const aseprite::Tag* found = nullptr;
    for (const aseprite::Tag& tag : tags) {
        if (tag.Name == name) {
            found = &tag;
        }
    }
    return found;
}

// The range the game plays for an animation of this file: its tag's, or the fallback.
inline FrameRange RangeIn(const aseprite::File& file, const Animation& animation) {
    const aseprite::Tag* tag = LastTagNamed(file.Tags, animation.tag);
    return tag != nullptr ? FrameRange{tag->FromFrame, tag->ToFrame} : animation.fallback;
}

}  // namespace game
