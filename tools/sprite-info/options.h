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
    std::optional<Character> character;  // --as; none: the check chooses from the file
};

inline constexpr int MaxSheetScale = 4;

// Exit statuses. A check that cannot be made has a status of its own, so that a script tells a
// file it could not read, or a command line it could not follow, from a sprite that looks wrong.
inline constexpr int StatusFailed = 1;
inline constexpr int StatusLooksWrong = 1;
inline constexpr int StatusCheckFailed = 2;
inline constexpr int StatusUsage = 2;  // a command line it cannot follow, whatever the mode

// How a failure of this command line is reported: its exit status, and whether a JSON error
// object goes to standard output as well (--check --json, where a script reads that output).
struct FailureReport {
    int status = StatusFailed;
    bool json = false;
};

extern const char* const Usage;

// Reads the arguments after the program name; a usage error tells what is wrong, without the usage.
quell::Result<Options> ParseOptions(std::span<const std::string> args);

// Decided from the words given, so that it holds for a command line that does not parse too.
FailureReport FailureReportFor(std::span<const std::string> args);

}  // namespace spriteinfo
