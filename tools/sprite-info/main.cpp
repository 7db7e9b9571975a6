// sprite-info: shows what the game will see in a sprite file, and exports its frames as pictures.
// Every failure ends with "sprite-info: " and the reason on standard error: exit status 2 for a
// command line it cannot follow (with the usage), 1 for work that failed. A check exits 1 when it
// finds something the game would show wrong (its findings on standard output) and 2 when it cannot
// be made, then with a JSON error object too under --json.
#include <cstdio>
#include <string>
#include <vector>

#include "check_report.h"
#include "options.h"
#include "run.h"

namespace {

int fail(const spriteinfo::FailureReport& report, const std::string& message,
         const std::string* file, bool withUsage) {
    std::fprintf(stderr, "sprite-info: %s\n%s", message.c_str(),
                 withUsage ? spriteinfo::Usage : "");
    if (report.json) {
        std::fputs(spriteinfo::CheckErrorJson(file, message).c_str(), stdout);
    }
    return report.status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const spriteinfo::FailureReport failure = spriteinfo::FailureReportFor(args);
    auto options = spriteinfo::ParseOptions(args);
    if (!options) {
        const spriteinfo::FailureReport usage{.status = spriteinfo::StatusUsage, .json = failure.json};
        return fail(usage, options.error().Text(), nullptr, true);
    }
    auto status = spriteinfo::Run(*options, stdout);
    if (!status) {
        return fail(failure, status.error().Text(), &options->spriteFile, false);
    }
    return *status;
}
