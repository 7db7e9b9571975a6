#include "engine/window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "common/format.h"
#include "engine/image_impl.h"
#include "engine/sdl_lifetime.h"

namespace engine::detail {
namespace {

// SDL's drivers that show nothing on any screen.
bool isInvisibleDriver(const char* driver) {
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

bool askedForDriver(const char* driver) {
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return requested != nullptr && std::strstr(requested, driver) != nullptr;
}

bool rendererAskedFor() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver != nullptr && *driver != '\0';
}

#if defined(__linux__) && !defined(__ANDROID__)
// Whether the kernel offers a GPU to render with (a DRM render node). Without one, OpenGL would
// rasterise on the CPU, slower than the one copy into the window's pixels, and loading it would
// bring in Mesa and LLVM: about a hundred libraries and 90 MB for nothing.
bool hasRenderNode() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (std::string_view(entry.path().filename().native()).starts_with("renderD")) {
            return true;
        }
    }
    return false;
}

bool wantGpuRenderer() {
    return rendererAskedFor() || hasRenderNode();
}
#else
bool wantGpuRenderer() {
    return true;
}
#endif

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The GPU renderer that scales the screen into the window, or nullptr where frames go into the
// window's own pixels: no GPU, or SDL could only offer its software renderer (unless asked for
// it by name), which would copy every frame once more. Where the driver honours its vsync, the
// present waits for the display and so paces the run loop; where it does not (some drivers, X
// servers without a display such as Xvfb) and in the window's own pixels, which have no vsync,
// the run loop's limiter does.
SDL_Renderer* chooseRenderer(SDL_Window* window) {
    if (!wantGpuRenderer()) {
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, 0);
    }
    if (renderer != nullptr && isSoftware(renderer) && !rendererAskedFor()) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (renderer != nullptr) {
        KeepGraphicsDriverLoaded();
    }
    return renderer;
}

Size roomOnDisplay() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return {0, 0};
    }
    return {usable.w, usable.h};
}

void destroyTexture(Window& window) {
    if (window.texture != nullptr) {
        SDL_DestroyTexture(window.texture);
        window.texture = nullptr;
    }
}

quell::Status showFailed() {
    return quell::Fail(quell::Format("Cannot show the screen: %s", SDL_GetError()));
}

// Whether the window's pixels are laid out as the engine's: four bytes a pixel, the same order.
bool inEngineLayout(const SDL_Surface* surface) {
    const Uint32 layout = surface->format->format;
    return layout == SDL_PIXELFORMAT_RGB888 || layout == SDL_PIXELFORMAT_ARGB8888;
}

bool minimised(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
}

// The screen's pixels, as a surface that SDL copies without blending (its alpha means nothing).
SDL_Surface* screenSurface(Image::Impl& screen) {
    return SDL_CreateRGBSurfaceWithFormatFrom(screen.Row(0), screen.width, screen.height, 32,
                                              screen.width * BytesPerPixel, SDL_PIXELFORMAT_RGB888);
}

// Into the window's own pixels: row by row where the screen covers the window in its layout,
// otherwise scaled into its letterbox.
quell::Status presentOnSurface(Window& window, Image::Impl& screen) {
    SDL_Surface* surface = SDL_GetWindowSurface(window.window);
    if (surface == nullptr) {
        return showFailed();
    }
    const SDL_Rect area = Letterbox({screen.width, screen.height}, {surface->w, surface->h});
    const bool plainCopy = area.w == surface->w && area.h == surface->h && area.w == screen.width &&
                           area.h == screen.height && inEngineLayout(surface);
    if (plainCopy && SDL_LockSurface(surface) == 0) {
        const size_t rowBytes = static_cast<size_t>(screen.width) * BytesPerPixel;
        for (int y = 0; y < screen.height; ++y) {
            std::memcpy(
                static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                screen.Row(y), rowBytes);
        }
        SDL_UnlockSurface(surface);
    } else {
        SDL_Surface* shown = screenSurface(screen);
        SDL_Rect into = area;
        const bool copied =
            shown != nullptr &&
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0)) == 0 &&
            SDL_BlitScaled(shown, nullptr, surface, &into) == 0;
        SDL_FreeSurface(shown);
        if (!copied) {
            return showFailed();
        }
    }
    return SDL_UpdateWindowSurface(window.window) == 0 ? quell::Status{} : showFailed();
}

// Into the streaming texture, which the renderer scales into the letterbox.
quell::Status presentWithRenderer(Window& window, Image::Impl& screen) {
    const Size size{screen.width, screen.height};
    if (window.texture == nullptr || !(window.textureSize == size)) {
        destroyTexture(window);
        window.texture = SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, size.width, size.height);
        if (window.texture == nullptr) {
            return showFailed();
        }
        window.textureSize = size;
        SDL_SetTextureBlendMode(window.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(window.texture, SDL_ScaleModeNearest);
    }
    Size drawable;
    SDL_Renderer* renderer = window.renderer;
    if (SDL_UpdateTexture(window.texture, nullptr, screen.Row(0), screen.width * BytesPerPixel) !=
            0 ||
        SDL_GetRendererOutputSize(renderer, &drawable.width, &drawable.height) != 0) {
        return showFailed();
    }
    const SDL_Rect area = Letterbox(size, drawable);
    // For the bars, and for GPU drivers that keep no back buffer from one frame to the next.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    if (SDL_RenderClear(renderer) != 0 ||
        SDL_RenderCopy(renderer, window.texture, nullptr, &area) != 0) {
        return showFailed();
    }
    SDL_RenderPresent(renderer);
    return {};
}

}  // namespace

Size FitWindow(Size requested, Size room) {
    if (room.width <= 0 || room.height <= 0 ||
        (requested.width <= room.width && requested.height <= room.height)) {
        return requested;
    }
    const double scale = std::min(static_cast<double>(room.width) / requested.width,
                                  static_cast<double>(room.height) / requested.height);
    return {std::max(1, static_cast<int>(requested.width * scale)),
            std::max(1, static_cast<int>(requested.height * scale))};
}

SDL_Rect Letterbox(Size screen, Size drawable) {
    if (screen.width <= 0 || screen.height <= 0 || drawable.width <= 0 || drawable.height <= 0) {
        return {0, 0, 0, 0};
    }
    const double scale = std::min(static_cast<double>(drawable.width) / screen.width,
                                  static_cast<double>(drawable.height) / screen.height);
    const int width = static_cast<int>(std::lround(screen.width * scale));
    const int height = static_cast<int>(std::lround(screen.height * scale));
    return {(drawable.width - width) / 2, (drawable.height - height) / 2, width, height};
}

quell::Result<Window> OpenWindow(Size size, const std::string& title) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return quell::Fail("no display: no video driver is running");
    }
    if (isInvisibleDriver(driver) && !askedForDriver(driver)) {
        return quell::Fail(quell::Format(
            "no display: SDL found no screen to open a window on and fell back to its invisible "
            "\"%s\" driver (is DISPLAY or WAYLAND_DISPLAY set?)",
            driver));
    }
    // Without a GPU the window's own pixels are shown as they are, with no GL texture behind them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const Size opened = FitWindow(size, roomOnDisplay());
    Window result;
    result.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     opened.width, opened.height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (result.window == nullptr) {
        return quell::Fail(quell::Format("Cannot open the window: %s", SDL_GetError()));
    }
    result.renderer = chooseRenderer(result.window);
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(result.window, &mode) == 0 && mode.refresh_rate > 0) {
        result.refreshRate = mode.refresh_rate;
    }
    return result;
}

void CloseWindow(Window& window) {
    destroyTexture(window);
    if (window.renderer != nullptr) {
        SDL_DestroyRenderer(window.renderer);
        window.renderer = nullptr;
    }
    if (window.window != nullptr) {
        SDL_DestroyWindow(window.window);
        window.window = nullptr;
    }
}

quell::Status Present(Window& window, Image& screen) {
    if (minimised(window.window)) {
        return {};  // nothing to show, and some drivers have no pixels for a minimised window
    }
    Image::Impl& pixels = screen.impl();
    if (pixels.DrawTarget() == nullptr) {
        return quell::Fail("Cannot show the screen: not enough memory for its pixels");
    }
    return window.renderer != nullptr ? presentWithRenderer(window, pixels)
                                      : presentOnSurface(window, pixels);
}

uint8_t* LockWindowPixels(Window& window, Size size) {
    if (window.renderer != nullptr || minimised(window.window)) {
        return nullptr;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window.window);
    const bool fits = surface != nullptr && surface->w == size.width && surface->h == size.height &&
                      inEngineLayout(surface) && surface->pitch == size.width * BytesPerPixel;
    if (!fits || SDL_LockSurface(surface) != 0) {
        return nullptr;
    }
    window.locked = surface;
    return static_cast<uint8_t*>(surface->pixels);
}

quell::Status ShowWindowPixels(Window& window) {
    SDL_UnlockSurface(window.locked);
    window.locked = nullptr;
    return SDL_UpdateWindowSurface(window.window) == 0 ? quell::Status{} : showFailed();
}

}  // namespace engine::detail
