// The game's command line: nothing, as tools and scripts start it; --play-again, as the menus
// start it for players; --watch and --overlay for the people who draw its art; and the
// recordings of games: --record, --replay, --speed and --verify. Anything else is refused with
// the usage text.
#pragma once

#include <span>
#include <string>

#include "common/error.h"

namespace game {

inline constexpr const char* usageText =
    "usage: quellbrook [--play-again] [--watch] [--overlay] [--record FILE] [--scores URL] "
    "[--version]\n"
    "       quellbrook --replay FILE [--speed N | --verify]\n"
    "  --play-again\n"
    "             start on a screen of the controls and the best, and wait for Space, Enter,\n"
    "             Start or a click to play; at a game's end, show the kills and the best and\n"
    "             wait: Space, Enter or Start plays again, R watches the best game, Esc quits\n"
    "             (without it the game starts and ends at once); every game is recorded, the\n"
    "             best kept as best.replay\n"
    "  --watch    reload assets/Soldier.aseprite, assets/Orc.aseprite and assets/background.png\n"
    "             while the game runs, whenever they are saved\n"
    "  --overlay  start with the look inside shown (F3 shows and hides it): the boxes the game\n"
    "             collides, each character's animation and frame, frame time and rates\n"
    "  --record FILE  write the game played to FILE when it or the run ends, however it ends;\n"
    "             FILE must be missing, empty or a recording, else the game refuses it at once\n"
    "  --replay FILE  watch the game recorded in FILE; P or Start pauses it, Esc or a\n"
    "             controller's Back ends it, as closing the window does\n"
    "  --speed N  watch recordings (--replay, or R with --play-again) N times as fast, N\n"
    "             from 1 to 16\n"
    "  --verify   with --replay: play the recording with no window, as fast as possible, and\n"
    "             say whether it gives the recorded game (exit 0), another game (1), or cannot\n"
    "             be used (2)\n"
    "  --scores URL  send each game's recording and initials to the scoreboard at URL (http://\n"
    "             or https://) and show its table at the end; also scores=URL in settings.ini.\n"
    "             Without either, the game uses no network at all\n"
    "  --version  print the game's version\n"
    "  --help, -h show this text\n";

// Exit status for a command line the game does not take.
inline constexpr int usageExitStatus = 2;

struct CommandLine {
    bool playAgain = false;
    bool watchAssets = false;
    bool showOverlay = false;
    bool showUsage = false;
    bool showVersion = false;
    std::string recordPath;  // empty: the game is not recorded
    std::string replayPath;  // empty: the player plays
    std::string scoresUrl;   // empty: the scoreboard of settings.ini, if any
    bool verifyReplay = false;
    int replaySpeed = 1;  // --speed: how many times as fast recordings are watched
};

// The fastest --speed: each of the loop's ticks runs that many of the recording's, which a slow
// machine must still keep up with sixty times a second.
inline constexpr int maxReplaySpeed = 16;

// `arguments` are those after the program's name. Fails with "unknown argument: X" for anything
// but --play-again, --watch, --overlay, --record FILE, --replay FILE, --speed N, --scores URL,
// --verify, --version and --help (or -h); with "--record needs a file" when a file is missing;
// when --speed is not a whole number from 1 to maxReplaySpeed; with "--scores needs ..." for an
// address that is not an http:// or https:// URL; and when --verify comes without --replay,
// --speed without --replay or --play-again, --speed with --verify, or --record, --play-again or
// --scores with --replay.
quell::Result<CommandLine> ParseCommandLine(std::span<const char* const> arguments);

}  // namespace game
