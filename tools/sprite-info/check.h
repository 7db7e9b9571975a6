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
    std::optional<Character> character;  // none: tags are not checked, every frame is looked at
    std::vector<int> framesLookedAt;
    std::vector<Finding> findings;

    bool LooksWrong() const;
};

// `character` none: the frames and tags that matter are unknown, so every frame counts as shown.
CheckReport CheckSprite(const aseprite::File& file, std::optional<Character> character);

}  // namespace spriteinfo
