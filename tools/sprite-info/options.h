// The command line of sprite-info: what to show or write, for which sprite file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "character.h"
#include "common/error.h"

namespace spriteinfo {

enum Mode {
    ModeListing,  // the header, the frames with their chunks, and the tags, for people
    ModeJson,     // the same as one JSON object
    ModeFramePng,
    ModeFrameRaw,  // the composed canvas bytes exactly as the reader returns them
    ModeSheet,     // every frame in one picture, a row per tag
    ModeCheck,     // what the game will show differently from the editor, for artists
    ModeHelp,
    ModeVersion,
};

struct Options {
    Mode mode = ModeListing;
    std::string spriteFile;
    std::string outputFile;
    int64_t frameIndex = 0;
    int sheetScale = 0;  // 0: chosen from the sprite's size
    bool checkJson = false;
    std::optional<Character> character;  // for the check; none: taken from the file's name
};

inline constexpr int MaxSheetScale = 4;

extern const char* const Usage;

// Reads the arguments after the program name; a usage error tells what is wrong, without the usage.
quell::Result<Options> ParseOptions(std::span<const std::string> args);

}  // namespace spriteinfo
