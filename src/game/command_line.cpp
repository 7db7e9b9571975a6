/*
 * Turns the arguments after the program's name into a CommandLine in one pass. Each flag is taken
 * in turn, and --record, --replay, --scores and --speed also take the argument after them as their
 * value. Once every argument is read, the combinations are checked. The first argument or check
 * that fails returns its message, and nothing is kept. A flag given twice leaves the last value it
 * was given.
 */
#include "game/command_line.h"

#include <charconv>
#include <string>
#include <string_view>

#include "game/scoreboard_address.h"

namespace game {

namespace {

// A whole number from 1 to maxReplaySpeed, in plain digits.
bool readSpeed(std::string_view text, int& speed) {
    // from_chars reads base-10 digits with an optional minus sign. A minus value fails the range
    // check, "+4" and " 4" fail to parse, and a number too big for int gives result_out_of_range.
    // The end check refuses trailing text such as "4x". On any failure `speed` is left unchanged.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > maxReplaySpeed) {
        return false;
    }
    speed = value;
    return true;
}

}  // namespace

quell::Result<CommandLine> ParseCommandLine(std::span<const char* const> arguments) {
    CommandLine line;
    bool speedGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view text(arguments[i]);
        if (text == "--record" || text == "--replay") {
            // The next argument is taken as the file whatever it is, so "--record --watch" records
            // to a file named --watch. Only an empty argument or the end of the list is refused.
            if (i + 1 == arguments.size() || std::string_view(arguments[i + 1]).empty()) {
                return quell::Fail(std::string(text) + " needs a file");
            }
            (text == "--record" ? line.recordPath : line.replayPath) = arguments[++i];
        } else if (text == "--scores") {
            if (i + 1 == arguments.size() || !ScoreboardAddress(arguments[i + 1])) {
                return quell::Fail(std::string(scoreboardAddressNeeded));
            }
            line.scoresUrl = arguments[++i];
        } else if (text == "--speed") {
            // readSpeed writes line.replaySpeed only when the number is good. speedGiven records
            // that --speed appeared, which the default of 1 cannot show, so "--speed 1" alone
            // still fails the check below.
            if (i + 1 == arguments.size() || !readSpeed(arguments[i + 1], line.replaySpeed)) {
                return quell::Fail("--speed needs a whole number from 1 to " +
                                   std::to_string(maxReplaySpeed));
            }
            speedGiven = true;
            ++i;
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
    // The checks run in this order and only the first failing one is reported: "--verify --speed
    // 2" without --replay gets the --verify message.
    if (line.verifyReplay && line.replayPath.empty()) {
        return quell::Fail("--verify needs --replay FILE");
    }
    if (speedGiven && line.replayPath.empty() && !line.playAgain) {
        return quell::Fail("--speed needs --replay FILE or --play-again");
    }
    if (line.verifyReplay && speedGiven) {
        return quell::Fail("--speed and --verify do not go together");
    }
    if (!line.replayPath.empty() &&
        (!line.recordPath.empty() || line.playAgain || !line.scoresUrl.empty())) {
        // When several of them come with --replay, the message names --play-again first, then
        // --record, then --scores.
        const char* other = line.playAgain           ? "--play-again"
                            : !line.recordPath.empty() ? "--record"
                                                       : "--scores";
        return quell::Fail(std::string(other) + " and --replay do not go together");
    }
    return line;
}

}  // namespace game
