/* The floor the game's start-up, CPU and memory are measured against: the least an SDL2 program
 * does to show a 1536x1024 picture at 60 Hz with sound ready. It opens SDL_mixer's device at the
 * game's rate, a window of the game's size, centred, and copies a picture (the health bar's green)
 * into the window's own pixels 60 times a second until the window is closed.
 *
 *   minimal_sdl [--first-frame] [--seconds S]
 *     --first-frame  exit right after the first frame is shown
 *     --seconds S    exit after S seconds
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { screenWidth = 1536, screenHeight = 1024, framesPerSecond = 60 };

/* One frame: the picture copied row by row into the window's pixels. */
static int showPicture(SDL_Window* window, const Uint32* picture) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == NULL || SDL_LockSurface(surface) != 0) {
        return -1;
    }
    const int width = surface->w < screenWidth ? surface->w : screenWidth;
    const int height = surface->h < screenHeight ? surface->h : screenHeight;
    for (int y = 0; y < height; ++y) {
        memcpy((Uint8*)surface->pixels + (size_t)y * surface->pitch,
               picture + (size_t)y * screenWidth, (size_t)width * sizeof(Uint32));
    }
    SDL_UnlockSurface(surface);
    return SDL_UpdateWindowSurface(window);
}

/* Shows frames until the window closes or the time is up; 0 on a clean end. */
static int showFrames(SDL_Window* window, const Uint32* picture, int firstFrameOnly,
                      double seconds) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double frequency = (double)SDL_GetPerformanceFrequency();
    for (Uint64 frame = 1;; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) {
                return 0;
            }
        }
        if (showPicture(window, picture) != 0) {
            fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
            return 1;
        }
        if (firstFrameOnly) {
            return 0;
        }
        const double elapsed = (double)(SDL_GetPerformanceCounter() - start) / frequency;
        if (seconds > 0 && elapsed >= seconds) {
            return 0;
        }
        const double next = (double)frame / framesPerSecond;
        if (next > elapsed) {
            SDL_Delay((Uint32)((next - elapsed) * 1000));
        }
    }
}

int main(int argc, char** argv) {
    int firstFrameOnly = 0;
    double seconds = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--first-frame") == 0) {
            firstFrameOnly = 1;
        } else if (strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = atof(argv[++i]);
        } else {
            fprintf(stderr, "usage: minimal_sdl [--first-frame] [--seconds S]\n");
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("minimal_sdl", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, screenWidth, screenHeight, 0);
    Uint32* picture = malloc((size_t)screenWidth * screenHeight * sizeof(Uint32));
    if (window == NULL || picture == NULL) {
        fprintf(stderr, "minimal_sdl: %s\n", window == NULL ? SDL_GetError() : "out of memory");
        SDL_Quit();
        return 1;
    }
    for (size_t i = 0; i < (size_t)screenWidth * screenHeight; ++i) {
        picture[i] = 0xff00ff00; /* opaque green, 0xAARRGGBB */
    }
    const int status = showFrames(window, picture, firstFrameOnly, seconds);
    free(picture);
    SDL_DestroyWindow(window);
    Mix_CloseAudio();
    SDL_Quit();
    return status;
}
