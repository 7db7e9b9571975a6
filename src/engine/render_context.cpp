#include "engine/render_context.h"

#include "engine/image_impl.h"
#include "engine/log.h"

namespace engine::detail {
namespace {

// Plain pointers only: this state must stay usable while static objects are being destroyed, so
// that an image outliving main can still unlink itself.
struct RenderState {
    SDL_Surface* offscreenSurface = nullptr;
    SDL_Renderer* offscreenRenderer = nullptr;
    SDL_Renderer* windowRenderer = nullptr;
    SDL_Window* surfaceWindow = nullptr;  // frames drawn on the CPU into this window's pixels
    SDL_Texture* selectedTarget = nullptr;
    Image::Impl* firstImage = nullptr;
    int errorsReported = 0;
    SDL_Renderer* inspected = nullptr;  // the renderer `software` was found for
    bool software = false;
};

RenderState state;

constexpr int maxErrorsReported = 8;

SDL_Renderer* offscreenRenderer() {
    if (state.offscreenRenderer == nullptr) {
        // Render targets carry every image, so the surface itself is never drawn on.
        state.offscreenSurface =
            SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        if (state.offscreenSurface == nullptr) {
            Fatal("Cannot create the off-screen surface: %s", SDL_GetError());
        }
        state.offscreenRenderer = SDL_CreateSoftwareRenderer(state.offscreenSurface);
        if (state.offscreenRenderer == nullptr) {
            Fatal("Cannot create the off-screen renderer: %s", SDL_GetError());
        }
        state.selectedTarget = nullptr;
    }
    return state.offscreenRenderer;
}

}  // namespace

SDL_Renderer* CurrentRenderer() {
    return state.windowRenderer != nullptr ? state.windowRenderer : offscreenRenderer();
}

bool SoftwareRenderer() {
    SDL_Renderer* renderer = CurrentRenderer();
    if (renderer != state.inspected) {
        SDL_RendererInfo info{};
        state.software =
            SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        state.inspected = renderer;
    }
    return state.software;
}

Uint32 ScreenFormat() {
    constexpr Uint32 rgba = SDL_PIXELFORMAT_RGBA32;
    if (!SoftwareRenderer()) {
        return rgba;
    }
    SDL_Window* window = state.windowRenderer != nullptr ? SDL_RenderGetWindow(state.windowRenderer)
                                                         : state.surfaceWindow;
    const Uint32 format = window != nullptr ? SDL_GetWindowPixelFormat(window) : rgba;
    // Only the 32-bit layouts X11 and most desktops use; anything else keeps RGBA32.
    const bool known = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    return known ? format : rgba;
}

void UseWindowRenderer(SDL_Renderer* renderer) {
    for (Image::Impl* image = state.firstImage; image != nullptr; image = image->next) {
        image->LeaveRenderer();
    }
    SDL_Renderer* leaving =
        state.windowRenderer != nullptr ? state.windowRenderer : state.offscreenRenderer;
    if (leaving != nullptr) {
        SDL_SetRenderTarget(leaving, nullptr);
    }
    state.windowRenderer = renderer;
    state.surfaceWindow = nullptr;
    state.selectedTarget = nullptr;
    state.inspected = nullptr;
}

void UseWindowSurface(SDL_Window* window) {
    UseWindowRenderer(nullptr);
    state.surfaceWindow = window;
}

void SelectTarget(SDL_Texture* target) {
    if (target == state.selectedTarget) {
        return;
    }
    if (SDL_SetRenderTarget(CurrentRenderer(), target) != 0) {
        ReportRenderError("Cannot select the render target");
    }
    state.selectedTarget = target;
}

void ForgetTarget(SDL_Texture* target) {
    // SDL itself falls back to the default target when the selected texture is destroyed.
    if (target != nullptr && target == state.selectedTarget) {
        state.selectedTarget = nullptr;
    }
}

void ReportRenderError(const char* what) {
    if (state.errorsReported < maxErrorsReported) {
        ++state.errorsReported;
        Log("%s: %s", what, SDL_GetError());
    }
}

void TrackImage(Image::Impl* image) {
    image->previous = nullptr;
    image->next = state.firstImage;
    if (state.firstImage != nullptr) {
        state.firstImage->previous = image;
    }
    state.firstImage = image;
}

void UntrackImage(Image::Impl* image) {
    if (image->previous != nullptr) {
        image->previous->next = image->next;
    } else {
        state.firstImage = image->next;
    }
    if (image->next != nullptr) {
        image->next->previous = image->previous;
    }
    image->previous = image->next = nullptr;
}

}  // namespace engine::detail
