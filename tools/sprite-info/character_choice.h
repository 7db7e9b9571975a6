// Which character a sprite file is, for the check: the one asked for with --as, else the one its
// file name or its tags say. A file that says neither is checked for what holds for both
// characters alone, so that no finding rests on a guess.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "aseprite/aseprite.h"
#include "character.h"

namespace spriteinfo {

enum CharacterSource {
    CharacterSourceOption,        // --as
    CharacterSourceGameFileName,  // Soldier.aseprite or Orc.aseprite, the names the game reads
    CharacterSourceTags,          // tags that only one character's animations use
    CharacterSourceFileName,      // a word of the file's name: "my soldier v2.aseprite"
    CharacterSourceNone,
};

struct CharacterChoice {
    std::optional<Character> character;
    CharacterSource source = CharacterSourceNone;
    std::string reason;  // why, in a few words an artist reads: "its tags Idle, Walk are the soldier's"
};

// The game's own file names come first, since the game reads them so whatever their tags; then the
// tags, which say how the game will play the file; then a word of the name.
CharacterChoice ChooseCharacter(const aseprite::File& file, const std::string& path,
                                std::optional<Character> asked);

// A stable name for scripts: "option", "game-file-name", "tags", "file-name"; empty for none.
std::string_view CharacterSourceName(CharacterSource source);

}  // namespace spriteinfo
