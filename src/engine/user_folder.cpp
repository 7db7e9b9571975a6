/*
 * Gets SDL's per-user preference path for the game and returns it as a string.
 */
#include "engine/user_folder.h"

#include <SDL.h>

namespace engine {

quell::Result<std::string> UserFolder() {
    char* path = SDL_GetPrefPath("", "quellbrook");
    if (path == nullptr) {
        return quell::Fail(SDL_GetError());
    }
    std::string folder(path);
    // SDL allocated the path, so it is freed once copied.
    SDL_free(path);
    return folder;
}

}  // namespace engine
