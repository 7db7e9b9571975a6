// The SDL renderer that images are drawn with: a GPU window's while the game runs, otherwise a
// software renderer on a memory surface (no SDL_Init, no display), made when first needed, with
// which images are drawn on the CPU. Images keep their pixels across a change of renderer. Used
// from the game thread only.
#pragma once

#include <SDL.h>

#include "engine/image.h"

namespace engine::detail {

// The renderer in use; makes the off-screen one when no window is open.
SDL_Renderer* CurrentRenderer();

// Whether the renderer in use is SDL's software one: images are then drawn on the CPU
// (cpu_draw.h).
bool SoftwareRenderer();

// The pixel layout of a screen drawn on the CPU: the window's own where there is one (showing a
// frame is then a plain copy instead of a conversion of every pixel), RGBA32 otherwise.
Uint32 ScreenFormat();

// Hands image drawing to the window's renderer, or back to the off-screen one (nullptr). Every
// image first moves its pixels out of the renderer it leaves.
void UseWindowRenderer(SDL_Renderer* renderer);
// Draws images on the CPU, the screen in the layout of this window's pixels (nullptr: RGBA32).
void UseWindowSurface(SDL_Window* window);

// Selects the render target (nullptr: the window), skipping the call when it is already selected.
void SelectTarget(SDL_Texture* target);
// Forgets a target texture that is about to be destroyed.
void ForgetTarget(SDL_Texture* target);

// Logs a failed SDL call with SDL's reason; stops after a few lines so a broken frame cannot flood
// the log.
void ReportRenderError(const char* what);

// The live images, so that a change of renderer can reach every one of them.
void TrackImage(Image::Impl* image);
void UntrackImage(Image::Impl* image);

}  // namespace engine::detail
