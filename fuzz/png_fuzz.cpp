// Hands any bytes to the game's background loader as a file: the PNG signature check, then libpng
// with the loader's limits and error handling. The bytes go through a file because the loader
// opens its picture by name, as the game does.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/image_loader.h"

namespace {

// One file per fuzzing process, in memory-backed /dev/shm when there is one.
const std::string& scratchPath() {
    static const std::string path = [] {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(dir) + "/quell-png-fuzz-" + std::to_string(getpid()) + ".png";
    }();
    return path;
}

struct ScratchRemover {
    ~ScratchRemover() { std::remove(scratchPath().c_str()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScratchRemover remover;
    std::FILE* file = std::fopen(scratchPath().c_str(), "wb");
    if (file == nullptr) {
        std::perror("png_fuzz scratch file");
        std::abort();
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) {
        std::perror("png_fuzz scratch file");
        std::abort();
    }
    (void)game::loadImageFromFile(scratchPath());
    return 0;
}
