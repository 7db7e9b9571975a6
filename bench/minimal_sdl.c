/* The floor the game's start-up, CPU and memory are measured against: the least an SDL2 program
 * does to show a 1536x1024 picture. It opens a window of the game's size, centred, with a renderer
 * made as the game makes its own (vsync, render targets), and presents a frame cleared to the
 * health bar's green every vsync until the window is closed.
 *
 *   minimal_sdl [--first-frame] [--seconds S]
 *     --first-frame  exit right after the first frame is presented
 *     --seconds S    exit after S seconds
 */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { screenWidth = 1536, screenHeight = 1024 };

static SDL_Renderer* createRenderer(SDL_Window* window) {
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    return renderer != NULL ? renderer : SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
}

/* Presents frames until the window closes or the time is up; 0 on a clean end. */
static int presentFrames(SDL_Renderer* renderer, int firstFrameOnly, double seconds) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double frequency = (double)SDL_GetPerformanceFrequency();
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) {
                return 0;
            }
        }
        SDL_SetRenderDrawColor(renderer, 0, 255, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (firstFrameOnly) {
            return 0;
        }
        if (seconds > 0 && (double)(SDL_GetPerformanceCounter() - start) / frequency >= seconds) {
            return 0;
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
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("minimal_sdl", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, screenWidth, screenHeight, 0);
    SDL_Renderer* renderer = window != NULL ? createRenderer(window) : NULL;
    if (renderer == NULL) {
        fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    const int status = presentFrames(renderer, firstFrameOnly, seconds);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
