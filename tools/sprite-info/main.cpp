// sprite-info: shows what the game will see in a sprite file, and exports its frames as pictures.
// Every failure ends with "sprite-info: " and the reason on standard error, and exit status 1;
// so does a check that finds something the game would show wrong, its findings on standard output.
#include <cstdio>
#include <string>
#include <vector>

#include "options.h"
#include "run.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto options = spriteinfo::ParseOptions(args);
    if (!options) {
        std::fprintf(stderr, "sprite-info: %s\n%s", options.error().Text().c_str(),
                     spriteinfo::Usage);
        return 1;
    }
    auto status = spriteinfo::Run(*options, stdout);
    if (!status) {
        std::fprintf(stderr, "sprite-info: %s\n", status.error().Text().c_str());
        return 1;
    }
    return *status;
}
