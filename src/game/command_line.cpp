#include "game/command_line.h"

#include <string>
#include <string_view>

namespace game {

quell::Result<CommandLine> ParseCommandLine(std::span<const char* const> arguments) {
    CommandLine line;
    for (const char* argument : arguments) {
        const std::string_view text(argument);
        if (text == "--play-again") {
            line.playAgain = true;
        } else if (text == "--watch") {
            line.watchAssets = true;
        } else if (text == "--overlay") {
            line.showOverlay = true;
        } else if (text == "--version") {
            line.showVersion = true;
        } else if (text == "--help" || text == "-h") {
            line.showUsage = true;
        } else {
            return quell::Fail("unknown argument: " + std::string(text));
        }
    }
    return line;
}

}  // namespace game
