// The sprite check for artists: what in a sprite file the game will show differently from the
// editor, or not at all. Each finding names its frames, layer or tag, and says what the player
// will see. Only the game's own rules count: nothing here judges the art itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "aseprite/aseprite.h"
#include "character.h"
#include "character_choice.h"

namespace spriteinfo {

struct Finding {
    bool looksWrong = true;   // false: a note, worth knowing but nothing a player sees
    std::string kind;         // a stable name for scripts, such as "linked-cel"
    std::vector<int> frames;  // ascending; empty when the finding is about no particular frame
    std::optional<std::string> layer;
    std::optional<std::string> tag;
    std::string message;
    // A layer that covers another: the one covered, and how many of its pixels each frame loses.
    std::optional<std::string> lowerLayer;
    std::vector<int64_t> pixelsPerFrame;  // one count for each of `frames`
};

struct CheckReport {
    // Without a character the tags, the frames never shown and the centre are not checked, and
    // every frame is looked at as if shown: only what holds for both characters is said.
    CharacterChoice choice;
    std::vector<int> framesLookedAt;
    std::vector<Finding> findings;

    bool LooksWrong() const;
};

CheckReport CheckSprite(const aseprite::File& file, const CharacterChoice& choice);

// As asked for with --as, or none: every frame counts as shown.
CheckReport CheckSprite(const aseprite::File& file, std::optional<Character> character);

}  // namespace spriteinfo
