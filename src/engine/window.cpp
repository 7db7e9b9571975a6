#include "engine/window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/format.h"
#include "engine/image_impl.h"
#include "engine/render_context.h"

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

// Whether an OpenGL driver that rasterises on the CPU (Mesa's llvmpipe or softpipe: machines
// without a GPU) would draw this window: asked of a bare context, before SDL's OpenGL renderer
// compiles its shaders.
bool openGlRunsOnCpu(SDL_Window* window) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int glRenderer = 0x1F01;  // GL_RENDERER
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString != nullptr ? getString(glRenderer) : nullptr;
    const char* text = reinterpret_cast<const char*>(name);
    const bool onCpu = text != nullptr && (std::strstr(text, "llvmpipe") != nullptr ||
                                           std::strstr(text, "softpipe") != nullptr);
    SDL_GL_DeleteContext(context);
    return onCpu;
}

// Whether SDL would pick its OpenGL renderer for a window, unasked.
bool openGlRendererFirst() {
    SDL_RendererInfo info{};
    return SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr && SDL_GetNumRenderDrivers() > 0 &&
           SDL_GetRenderDriverInfo(0, &info) == 0 && std::strcmp(info.name, "opengl") == 0;
}

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The window's own pixels (X11's shared-memory image), for frames drawn on the CPU.
bool useWindowSurface(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_GetWindowSurface(window) != nullptr;
}

// The GPU renderer that shows the frames, or nullptr where the engine draws them on the CPU into
// the window's pixels: where OpenGL itself runs on the CPU (the engine's own drawing costs a
// fraction of a GL pipeline's, with no shader JIT) and where SDL has only its software renderer,
// which would draw the same pixels less directly. Its vsync paces nothing: the run loop's
// limiter does.
quell::Result<SDL_Renderer*> chooseRenderer(SDL_Window* window, bool askOpenGl) {
    if (askOpenGl && openGlRunsOnCpu(window) && useWindowSurface(window)) {
        return nullptr;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    }
    if (renderer == nullptr) {
        return quell::Fail(std::string(SDL_GetError()));
    }
    if (!isSoftware(renderer)) {
        return renderer;
    }
    SDL_DestroyRenderer(renderer);
    if (!useWindowSurface(window)) {
        return quell::Fail(std::string(SDL_GetError()));
    }
    return nullptr;
}

Size roomOnDisplay() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return {0, 0};
    }
    return {usable.w, usable.h};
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
    const Size opened = FitWindow(size, roomOnDisplay());
    const auto open = [&](Uint32 flags) {
        return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                opened.width, opened.height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | flags);
    };
    // Made for OpenGL from the start where SDL would draw with it, so that asking the driver
    // what it runs on does not make SDL build the window a second time.
    bool askOpenGl = openGlRendererFirst();
    Window result;
    result.window = askOpenGl ? open(SDL_WINDOW_OPENGL) : nullptr;
    if (result.window == nullptr) {
        askOpenGl = false;
        result.window = open(0);
    }
    if (result.window == nullptr) {
        return quell::Fail(quell::Format("Cannot open the window: %s", SDL_GetError()));
    }
    auto renderer = chooseRenderer(result.window, askOpenGl);
    if (!renderer) {
        SDL_DestroyWindow(result.window);
        return quell::Fail("Cannot create a renderer for the window: " + renderer.error().Text());
    }
    result.renderer = *renderer;
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(result.window, &mode) == 0 && mode.refresh_rate > 0) {
        result.refreshRate = mode.refresh_rate;
    }
    return result;
}

void CloseWindow(Window& window) {
    if (window.renderer != nullptr) {
        SDL_DestroyRenderer(window.renderer);
        window.renderer = nullptr;
    }
    if (window.window != nullptr) {
        SDL_DestroyWindow(window.window);
        window.window = nullptr;
    }
}

namespace {

// The screen, drawn on the CPU, copied into the window's pixels: row by row where it covers the
// window in the window's layout, otherwise scaled into its letterbox.
void presentOnSurface(Window& window, Image::Impl& screen) {
    if (!screen.CpuTarget()) {
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window.window);
    if (surface == nullptr) {
        ReportRenderError("Cannot show the screen");
        return;
    }
    const SDL_Rect area = Letterbox({screen.width, screen.height}, {surface->w, surface->h});
    const bool plainCopy = area.x == 0 && area.y == 0 && area.w == surface->w &&
                           area.h == surface->h && area.w == screen.width &&
                           area.h == screen.height && surface->format->format == screen.format;
    const int pitch = screen.width * BytesPerPixel;
    if (plainCopy && SDL_LockSurface(surface) == 0) {
        for (int y = 0; y < screen.height; ++y) {
            std::memcpy(
                static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                screen.pixels.data() + static_cast<size_t>(y) * pitch, static_cast<size_t>(pitch));
        }
        SDL_UnlockSurface(surface);
    } else {
        SDL_Surface* shown = SDL_CreateRGBSurfaceWithFormatFrom(
            screen.pixels.data(), screen.width, screen.height, 32, pitch, screen.format);
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_Rect into = area;
        if (shown == nullptr || SDL_BlitScaled(shown, nullptr, surface, &into) != 0) {
            ReportRenderError("Cannot show the screen");
        }
        SDL_FreeSurface(shown);
    }
    if (SDL_UpdateWindowSurface(window.window) != 0) {
        ReportRenderError("Cannot show the screen");
    }
}

}  // namespace

void Present(Window& window, Image& screen) {
    if (window.renderer == nullptr) {
        presentOnSurface(window, screen.impl());
        return;
    }
    SDL_Texture* texture = screen.impl().RenderTarget();
    SelectTarget(nullptr);
    SDL_Renderer* renderer = window.renderer;
    Size drawable;
    SDL_GetRendererOutputSize(renderer, &drawable.width, &drawable.height);
    const SDL_Rect area = Letterbox({screen.Width(), screen.Height()}, drawable);
    // For the bars, and for GPU drivers that keep no back buffer from one frame to the next.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (texture != nullptr) {
        // The screen's own alpha is meaningless here (blending leaves it below 255 in places).
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, texture, nullptr, &area);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderPresent(renderer);
}

}  // namespace engine::detail
