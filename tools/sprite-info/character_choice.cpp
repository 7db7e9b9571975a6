/*
 * Decides which character a sprite file holds and why. It tries in turn the --as option, the exact
 * file names the game reads, tags that only one character's animations look up, and the words of
 * the file name. Each path returns a CharacterChoice carrying the character (or none), the source
 * it came from, and a sentence of reason built from the file's own tag names.
 */
#include "character_choice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "common/format.h"

namespace spriteinfo {
namespace {

constexpr Character characters[] = {CharacterSoldier, CharacterOrc};

Character otherThan(Character character) {
    return character == CharacterSoldier ? CharacterOrc : CharacterSoldier;
}

bool looksUp(Character character, std::string_view tag) {
    const auto& animations = Animations(character);
    return std::any_of(animations.begin(), animations.end(),
                       [&](const Animation& animation) { return animation.tag == tag; });
}

// The file's tag names that this character's animations use and the other's do not ("Death" is
// both characters'), each once, in the file's order.
std::vector<std::string> ownTags(const aseprite::File& file, Character character) {
    // Duplicates are skipped with a linear search, so a tag repeated in the file is named once.
    std::vector<std::string> names;
    for (const aseprite::Tag& tag : file.Tags) {
        if (looksUp(character, tag.Name) && !looksUp(otherThan(character), tag.Name) &&
            std::find(names.begin(), names.end(), tag.Name) == names.end()) {
            names.push_back(tag.Name);
        }
    }
    return names;
}

// "its tag walk is the orc's", "its tags Idle, Walk and Hurt are the soldier's"
std::string tagsAre(const std::vector<std::string>& names, Character character) {
    // The names Idle, Walk and Hurt join as "Idle, Walk and Hurt": nothing goes before the first,
    // " and " before the last, and ", " between the others. Callers pass only lists that
    // characterOfTags found non-empty.
    std::string text = names.size() == 1 ? "its tag " : "its tags ";
    for (size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return text + (names.size() == 1 ? " is the " : " are the ") +
           std::string(CharacterName(character)) + "'s";
}

// The character whose own tags the file holds, when it holds none of the other's.
std::optional<Character> characterOfTags(const aseprite::File& file) {
    // A file with own tags of both characters, or of neither, names no one.
    for (Character character : characters) {
        if (!ownTags(file, character).empty() && ownTags(file, otherThan(character)).empty()) {
            return character;
        }
    }
    return std::nullopt;
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

// The letters-only words of the file's name: "My_Soldier-v2.aseprite" has my, soldier, v, aseprite.
std::vector<std::string> nameWords(const std::string& name) {
    // It starts with one empty word and opens a new one at each non-letter that follows a letter,
    // so a trailing empty word can remain; that word matches no character name.
    std::vector<std::string> words(1);
    for (char ch : lowerCase(name)) {
        if (std::isalpha(static_cast<unsigned char>(ch)) != 0) {
            words.back() += ch;
        } else if (!words.back().empty()) {
            words.emplace_back();
        }
    }
    return words;
}

// Only whole words count, so "orchestra.aseprite" is not the orc.
std::optional<Character> characterOfNameWords(const std::string& name) {
    const std::vector<std::string> words = nameWords(name);
    std::optional<Character> found;
    for (Character character : characters) {
        if (std::find(words.begin(), words.end(), CharacterName(character)) != words.end()) {
            if (found) {
                return std::nullopt;  // "soldier vs orc.aseprite" says both
            }
            found = character;
        }
    }
    return found;
}

std::string who(Character character) { return std::string(CharacterName(character)); }

// The file name wins even when the tags say the other character; the reason then adds the other
// character's own tags in brackets.
CharacterChoice fromGameFileName(const aseprite::File& file, Character character) {
    std::string reason = "the game reads a file of this name as the " + who(character);
    const auto tagged = characterOfTags(file);
    if (tagged && *tagged != character) {
        reason += " (" + tagsAre(ownTags(file, *tagged), *tagged) + ")";
    }
    return {character, CharacterSourceGameFileName, reason};
}

}  // namespace

CharacterChoice ChooseCharacter(const aseprite::File& file, const std::string& path,
                                std::optional<Character> asked) {
    if (asked) {
        // The option wins over everything, without looking at the file.
        return {asked, CharacterSourceOption, "as --as " + who(*asked) + " asks"};
    }
    if (const auto named = CharacterOfFile(path)) {
        return fromGameFileName(file, *named);
    }
    if (const auto tagged = characterOfTags(file)) {
        return {tagged, CharacterSourceTags, tagsAre(ownTags(file, *tagged), *tagged)};
    }
    const std::string name = std::filesystem::path(path).filename().string();
    if (const auto named = characterOfNameWords(name)) {
        return {named, CharacterSourceFileName, "its file name says " + who(*named)};
    }
    return {std::nullopt, CharacterSourceNone,
            "neither its tags nor its file name say soldier or orc"};
}

// CharacterSourceNone, and any value outside the enum, gives an empty name.
std::string_view CharacterSourceName(CharacterSource source) {
    switch (source) {
        case CharacterSourceOption:
            return "option";
        case CharacterSourceGameFileName:
            return "game-file-name";
        case CharacterSourceTags:
            return "tags";
        case CharacterSourceFileName:
            return "file-name";
        case CharacterSourceNone:
            break;
    }
    return "";
}

}  // namespace spriteinfo
