#include "game/command_line.h"

#include <string>
#include <string_view>

#include "game/scoreboard_address.h"

namespace game {

quell::Result<CommandLine> ParseCommandLine(std::span<const char* const> arguments) {
    CommandLine line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view text(arguments[i]);
        if (text == "--record" || text == "--replay") {
            if (i + 1 == arguments.size() || std::string_view(arguments[i + 1]).empty()) {
                return quell::Fail(std::string(text) + " needs a file");
            }
            (text == "--record" ? line.recordPath : line.replayPath) = arguments[++i];
        } else if (text == "--scores") {
            if (i + 1 == arguments.size() || !ScoreboardAddress(arguments[i + 1])) {
                return quell::Fail(std::string(scoreboardAddressNeeded));
            }
            line.scoresUrl = arguments[++i];
        } else if (text == "--verify") {
            line.verifyReplay = true;
        } else if (text == "--play-again") {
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
    if (line.verifyReplay && line.replayPath.empty()) {
        return quell::Fail("--verify needs --replay FILE");
    }
    if (!line.replayPath.empty() &&
        (!line.recordPath.empty() || line.playAgain || !line.scoresUrl.empty())) {
        const char* other = line.playAgain           ? "--play-again"
                            : !line.recordPath.empty() ? "--record"
                                                       : "--scores";
        return quell::Fail(std::string(other) + " and --replay do not go together");
    }
    return line;
}

}  // namespace game
