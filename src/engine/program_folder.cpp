#include "engine/program_folder.h"

#include <SDL.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#endif

namespace engine {

#ifdef _WIN32

// SDL answers in UTF-8, but the game opens files through the C runtime's narrow calls, which read
// a path in the ANSI code page; a folder whose name that code page cannot hold gives no answer.
std::string ProgramFolder() {
    char* path = SDL_GetBasePath();
    if (path == nullptr) {
        return {};
    }
    const int wideSize = MultiByteToWideChar(CP_UTF8, 0, path, -1, nullptr, 0);
    std::wstring wide(wideSize > 0 ? static_cast<size_t>(wideSize) : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path, -1, wide.data(), wideSize);
    SDL_free(path);
    BOOL lost = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, nullptr, 0,
                                         nullptr, &lost);
    if (size <= 1 || lost) {
        return {};
    }
    std::string folder(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, folder.data(), size,
                        nullptr, &lost);
    folder.resize(folder.size() - 1);
    return lost ? std::string() : folder;
}

#else

std::string ProgramFolder() {
    char* path = SDL_GetBasePath();  // needs no SDL_Init
    if (path == nullptr) {
        return {};
    }
    std::string folder(path);
    SDL_free(path);
    return folder;
}

#endif

}  // namespace engine
