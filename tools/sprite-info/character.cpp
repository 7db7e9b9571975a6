/*
 * Works out which frames of a character's sprite file a player can see. It copies the game's
 * animation tables into this tool's Animation form and asks the game's own functions which tag or
 * fallback range each animation gets. RangeOf finds a range, ShownFrames applies the animation's
 * playback rule to it, and ShownFramesOfFile gathers the results for every animation of the
 * character.
 */
#include "character.h"

#include <algorithm>
#include <filesystem>
#include <span>

#include "game/animation_table.h"

namespace spriteinfo {
namespace {

// Any value outside the three cases becomes PlaybackNever.
Playback playbackOf(game::Playback playback) {
    switch (playback) {
        case game::PlaybackLoop:
            return PlaybackLoop;
        case game::PlaybackOnce:
            return PlaybackOnce;
        case game::PlaybackHoldLast:
            return PlaybackHoldLast;
    }
    return PlaybackNever;
}

// The game's own table, with the states that nothing enters marked as never played.
std::vector<Animation> animationsOf(std::span<const game::Animation> table) {
    std::vector<Animation> animations;
    for (const game::Animation& animation : table) {
        animations.push_back({animation.tag, animation.what,
                              static_cast<int>(animation.fallback.start),
                              static_cast<int>(animation.fallback.end),
                              animation.entered ? playbackOf(animation.playback) : PlaybackNever});
    }
    return animations;
}

// These are built once at start-up, and Animations hands out references to them.
const std::vector<Animation> soldierAnimations = animationsOf(game::soldierAnimations);
const std::vector<Animation> orcAnimations = animationsOf(game::orcAnimations);

}  // namespace

// Any value other than CharacterSoldier gives the orc's table.
const std::vector<Animation>& Animations(Character character) {
    return character == CharacterSoldier ? soldierAnimations : orcAnimations;
}

std::string_view CharacterName(Character character) {
    return character == CharacterSoldier ? "soldier" : "orc";
}

std::optional<Character> CharacterNamed(std::string_view name) {
    for (Character character : {CharacterSoldier, CharacterOrc}) {
        if (name == CharacterName(character)) {
            return character;
        }
    }
    return std::nullopt;
}

// Only the file name counts, compared exactly, so the folder does not matter and
// "soldier.aseprite" in lower case matches neither.
std::optional<Character> CharacterOfFile(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    if (name == "Soldier.aseprite") {
        return CharacterSoldier;
    }
    if (name == "Orc.aseprite") {
        return CharacterOrc;
    }
    return std::nullopt;
}

const aseprite::Tag* TagOf(const aseprite::File& file, const Animation& animation) {
    return game::LastTagNamed(file.Tags, animation.tag);
}

Range RangeOf(const aseprite::File& file, const Animation& animation) {
    const game::FrameRange range = game::RangeIn(
        file, {.tag = animation.tag, .fallback = {animation.fallbackStart, animation.fallbackEnd}});
    return {static_cast<int>(range.start), static_cast<int>(range.end)};
}

// A frame advance moves one frame on and then applies the range's rule, so a range entered from
// elsewhere first shows its second frame; a loop comes back to its start, a hold stays at its end.
std::vector<int> ShownFrames(Range range, Playback playback) {
    // For range 3..6, a loop shows 3 to 6, while once and hold show 4 to 6. For a one-frame range
    // 3..3, a loop shows 3, once shows nothing, and hold shows 3, since its start is capped at the
    // end. A loop whose end is before its start shows only the start.
    std::vector<int> frames;
    switch (playback) {
        case PlaybackLoop:
            for (int f = range.start; f <= std::max(range.start, range.end); ++f) {
                frames.push_back(f);
            }
            break;
        case PlaybackOnce:
            for (int f = range.start + 1; f <= range.end; ++f) {
                frames.push_back(f);
            }
            break;
        case PlaybackHoldLast:
            for (int f = std::min(range.start + 1, range.end); f <= range.end; ++f) {
                frames.push_back(f);
            }
            break;
        case PlaybackNever:
            break;
    }
    return frames;
}

std::vector<int> ShownFramesOfFile(const aseprite::File& file, Character character) {
    const int frameCount = static_cast<int>(file.Frames.size());
    // One flag per frame means duplicates across animations collapse and the result comes out
    // sorted. Numbers at or past the frame count are dropped.
    std::vector<bool> shown(file.Frames.size(), false);
    if (frameCount > 0) {
        shown[0] = true;
    }
    for (const Animation& animation : Animations(character)) {
        for (int f : ShownFrames(RangeOf(file, animation), animation.playback)) {
            if (f < frameCount) {
                shown[f] = true;
            }
        }
    }
    std::vector<int> frames;
    for (int f = 0; f < frameCount; ++f) {
        if (shown[f]) {
            frames.push_back(f);
        }
    }
    return frames;
}

}  // namespace spriteinfo
