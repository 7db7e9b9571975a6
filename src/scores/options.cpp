/*
 * Reads the arguments in one pass, and each value-taking flag consumes the argument after it.
 * Values are checked as they are read, so the first bad one ends parsing with its error. A flag
 * given twice keeps its last value. The clash between --data and --database is checked only after
 * the loop, so their order does not matter.
 */
#include "scores/options.h"

#include <charconv>
#include <string_view>

namespace scores {
namespace {

// Splits at the last colon so IPv6 hosts keep their own colons: "[::1]:8080" gives host "::1" and
// port 8080, while ":8080" and "8080" fail.
bool parseListen(std::string_view text, Options& options) {
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        return false;
    }
    std::string_view host = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    // host is non-empty here because the colon is not at 0; "[]" fails the size check.
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') {
            return false;
        }
        host = host.substr(1, host.size() - 2);
    }
    int value = -1;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars takes a minus sign for int, so the range test is what refuses "-1" as well as
    // "70000"; trailing text such as "80x" fails the end test.
    if (error != std::errc() || end != port.data() + port.size() || value < 0 || value > 65535) {
        return false;
    }
    options.host = std::string(host);
    options.port = value;
    return true;
}

bool parseRate(std::string_view text, double& rate) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Only whole numbers of at least 1 pass: "0", "1.5" and "" are refused.
    if (error != std::errc() || end != text.data() + text.size() || value < 1) {
        return false;
    }
    rate = value;
    return true;
}

}  // namespace

quell::Result<Options> ParseOptions(std::span<const char* const> arguments) {
    Options options;
    bool dataGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // These only set flags and parsing goes on, so a bad argument after --help still yields an
        // error.
        if (argument == "--help" || argument == "-h") {
            options.showUsage = true;
            continue;
        }
        if (argument == "--version") {
            options.showVersion = true;
            continue;
        }
        const bool takesValue = argument == "--data" || argument == "--database" ||
                                argument == "--listen" || argument == "--web" ||
                                argument == "--game" || argument == "--rate-limit";
        if (!takesValue) {
            return quell::Fail("unknown argument: " + std::string(argument));
        }
        if (i + 1 == arguments.size()) {
            return quell::Fail(std::string(argument) + " needs a value");
        }
        const std::string value = arguments[++i];
        if (argument == "--data") {
            options.dataFolder = value;
            dataGiven = true;
        } else if (argument == "--database") {
            options.databaseUrl = value;
        } else if (argument == "--listen") {
            if (!parseListen(value, options)) {
                return quell::Fail("--listen needs HOST:PORT, not " + value);
            }
        } else if (argument == "--web") {
            options.webFolder = value;
        } else if (argument == "--game") {
            options.gameFolder = value;
        } else if (!parseRate(value, options.rateLimit)) {
            return quell::Fail("--rate-limit needs a whole number above 0, not " + value);
        }
    }
    if (dataGiven && !options.databaseUrl.empty()) {
        return quell::Fail("--data and --database exclude each other");
    }
    return options;
}

}  // namespace scores
