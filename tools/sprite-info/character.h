// What the game does with a character's sprite file: the tags it looks up and the range it falls
// back to when one is missing (the game's own table, src/game/animation_table.h), how it plays each
// range, and so which frames a player ever sees.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aseprite/aseprite.h"

namespace spriteinfo {

enum Character { CharacterSoldier, CharacterOrc };

// How the game walks through a range, counted from the frame before the range is entered.
enum Playback {
    PlaybackLoop,      // start to end, then start again: every frame shows
    PlaybackOnce,      // entered on its start frame, which the next advance already leaves
    PlaybackHoldLast,  // like once, then the end frame stays
    PlaybackNever,     // looked up, but no state of the character ever plays it
};

struct Animation {
    std::string_view tag;  // compared byte for byte
    std::string_view what;
    int fallbackStart = 0;  // used when the tag is missing
    int fallbackEnd = 0;
    Playback playback = PlaybackLoop;
};

const std::vector<Animation>& Animations(Character character);

std::string_view CharacterName(Character character);
std::optional<Character> CharacterNamed(std::string_view name);

// The character the game reads from a file of this name (Soldier.aseprite, Orc.aseprite), if any.
std::optional<Character> CharacterOfFile(const std::string& path);

// The tag the game takes for an animation: the last one of that name, or none.
const aseprite::Tag* TagOf(const aseprite::File& file, const Animation& animation);

struct Range {
    int start = 0;
    int end = 0;  // inclusive
};

// The tag's range, or the fallback when the file lacks the tag.
Range RangeOf(const aseprite::File& file, const Animation& animation);

// The frame numbers of the range that the game shows, whether the file holds them or not.
std::vector<int> ShownFrames(Range range, Playback playback);

// Every frame of the file that a player can see of this character, in ascending order: frame 0
// (shown on creation) and the shown frames of each animation that exist in the file.
std::vector<int> ShownFramesOfFile(const aseprite::File& file, Character character);

}  // namespace spriteinfo
