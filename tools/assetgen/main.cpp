// assetgen OUTDIR: writes every asset file of the game into OUTDIR.
// assetgen --preview OUT.png: the background with a soldier and an orc where the game puts them.
// assetgen --sheets OUTDIR: a contact sheet of each character's frames.
// assetgen --icons OUTDIR: the game's icon at every size, as PNGs and one Windows .ico.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "assets.h"
#include "icons.h"

namespace {

// Output directories are made on demand, so that a fresh checkout can write assets anywhere.
bool makeDirectory(const char* path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", path, error.message().c_str());
        return false;
    }
    return true;
}

int usage() {
    std::fprintf(stderr,
                 "usage: assetgen OUTDIR\n"
                 "       assetgen --preview OUT.png\n"
                 "       assetgen --sheets OUTDIR\n"
                 "       assetgen --icons OUTDIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    quell::Status status;
    if (argc == 2 && argv[1][0] != '-') {
        if (!makeDirectory(argv[1])) {
            return 1;
        }
        status = assetgen::WriteAllAssets(argv[1]);
    } else if (argc == 3 && std::string_view(argv[1]) == "--preview") {
        status = assetgen::WritePreview(argv[2]);
    } else if (argc == 3 && std::string_view(argv[1]) == "--sheets") {
        if (!makeDirectory(argv[2])) {
            return 1;
        }
        status = assetgen::WriteContactSheets(argv[2]);
    } else if (argc == 3 && std::string_view(argv[1]) == "--icons") {
        if (!makeDirectory(argv[2])) {
            return 1;
        }
        status = assetgen::WriteIcons(argv[2]);
    } else {
        return usage();
    }
    if (!status) {
        std::fprintf(stderr, "assetgen: %s\n", status.error().Text().c_str());
        return 1;
    }
    return 0;
}
