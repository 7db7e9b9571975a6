// Windows only: everywhere else the engine's CMake glob compiles this file to nothing.
#ifdef _WIN32

#include "engine/console.h"

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

namespace engine {

bool DetachOwnConsole() {
    // Room for two is enough to tell "ours alone" (1) from "shared with a shell" (2 or more);
    // 0 means there is no console at all.
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) == 1) {
        FreeConsole();
        return true;
    }
    return false;
}

}  // namespace engine

#endif
