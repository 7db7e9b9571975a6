// The game's command line: nothing, as most players start it, or --watch and --overlay for the
// people who draw its art. Anything else is refused with the usage text.
#pragma once

#include <span>

#include "common/error.h"

namespace game {

inline constexpr const char* usageText =
    "usage: quellbrook [--watch] [--overlay] [--version]\n"
    "  --watch    reload assets/Soldier.aseprite, assets/Orc.aseprite and assets/background.png\n"
    "             while the game runs, whenever they are saved\n"
    "  --overlay  start with the look inside shown (F3 shows and hides it): the boxes the game\n"
    "             collides, each character's animation and frame, frame time and rates\n"
    "  --version  print the game's version\n"
    "  --help, -h show this text\n";

// Exit status for a command line the game does not take.
inline constexpr int usageExitStatus = 2;

struct CommandLine {
    bool watchAssets = false;
    bool showOverlay = false;
    bool showUsage = false;
    bool showVersion = false;
};

// `arguments` are those after the program's name. Fails with "unknown argument: X" for anything
// but --watch, --overlay, --version and --help (or -h).
quell::Result<CommandLine> ParseCommandLine(std::span<const char* const> arguments);

}  // namespace game
