#include "character.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "game/animation_tags.h"

namespace spriteinfo {
namespace {

// The game's tags and fallbacks, and how it plays each range.
Animation animation(const game::AnimationTag& tag, std::string_view what, Playback playback) {
    return {tag.name, what, static_cast<int>(tag.fallbackStart), static_cast<int>(tag.fallbackEnd),
            playback};
}

// The soldier's attack is read from "Attack02"; the game never plays "Attack01".
const std::vector<Animation> soldierAnimations = {
    animation(game::soldierIdleTag, "idle", PlaybackLoop),
    animation(game::soldierWalkTag, "walk", PlaybackLoop),
    animation(game::soldierAttackTag, "sword attack", PlaybackOnce),
    animation(game::soldierHurtTag, "hurt", PlaybackOnce),
    animation(game::soldierDeathTag, "death", PlaybackHoldLast),
};

// Orcs only walk, recoil and die; nothing makes one idle or attack.
const std::vector<Animation> orcAnimations = {
    animation(game::orcIdleTag, "idle", PlaybackNever),
    animation(game::orcWalkTag, "walk", PlaybackLoop),
    animation(game::orcAttack01Tag, "attack", PlaybackNever),
    animation(game::orcAttack02Tag, "attack", PlaybackNever),
    animation(game::orcHurtTag, "hurt", PlaybackLoop),
    animation(game::orcDeathTag, "death", PlaybackHoldLast),
};

}  // namespace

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

// Whatever the case of its letters: an artist's "orc.aseprite" is still the orc.
std::optional<Character> CharacterOfFile(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (name == "soldier.aseprite") {
        return CharacterSoldier;
    }
    if (name == "orc.aseprite") {
        return CharacterOrc;
    }
    return std::nullopt;
}

const aseprite::Tag* TagOf(const aseprite::File& file, const Animation& animation) {
    const aseprite::Tag* found = nullptr;
    for (const aseprite::Tag& tag : file.Tags) {
        if (tag.Name == animation.tag) {
            found = &tag;
        }
    }
    return found;
}

Range RangeOf(const aseprite::File& file, const Animation& animation) {
    const aseprite::Tag* tag = TagOf(file, animation);
    return tag != nullptr ? Range{tag->FromFrame, tag->ToFrame}
                          : Range{animation.fallbackStart, animation.fallbackEnd};
}

// A frame advance moves one frame on and then applies the range's rule, so a range entered from
// elsewhere first shows its second frame; a loop comes back to its start, a hold stays at its end.
std::vector<int> ShownFrames(Range range, Playback playback) {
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
