#include "engine/window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/format.h"
#include "engine/cpu_draw.h"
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

// Whether the renderer draws through an OpenGL driver that rasterises on the CPU (Mesa's llvmpipe
// or softpipe: machines without a GPU). Asked of the renderer's own context, current right after
// its creation.
bool drawsThroughSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int glRenderer = 0x1F01;  // GL_RENDERER
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString != nullptr ? getString(glRenderer) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const char* text = reinterpret_cast<const char*>(name);
    return std::strstr(text, "llvmpipe") != nullptr || std::strstr(text, "softpipe") != nullptr;
}

// Where OpenGL itself runs on the CPU, SDL's own software renderer draws the same pixels for a
// fraction of the work (no shader JIT, no full-screen texturing through a GL pipeline; the engine
// then draws each frame on the CPU itself), and X11's shared-memory images show its frames
// without GL. A renderer
// asked for by name (SDL_RENDER_DRIVER) is left alone. Its vsync paces nothing: the run loop's
// limiter does.
SDL_Renderer* preferSoftwareOverSoftwareGl(SDL_Window* window, SDL_Renderer* renderer) {
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr || !drawsThroughSoftwareGl(renderer)) {
        return renderer;
    }
    SDL_DestroyRenderer(renderer);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* software =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (software != nullptr) {
        return software;
    }
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
}

SDL_Renderer* createRenderer(SDL_Window* window) {
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    }
    return renderer != nullptr ? preferSoftwareOverSoftwareGl(window, renderer) : nullptr;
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
    Window result;
    result.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     opened.width, opened.height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (result.window == nullptr) {
        return quell::Fail(quell::Format("Cannot open the window: %s", SDL_GetError()));
    }
    result.renderer = createRenderer(result.window);
    if (result.renderer == nullptr) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(result.window);
        return quell::Fail("Cannot create a renderer for the window: " + reason);
    }
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(result.window, &mode) == 0 && mode.refresh_rate > 0) {
        result.refreshRate = mode.refresh_rate;
    }
    return result;
}

void CloseWindow(Window& window) {
    if (window.shownScreen != nullptr) {
        SDL_DestroyTexture(window.shownScreen);
        window.shownScreen = nullptr;
    }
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

// The screen's pixels, drawn on the CPU, copied into a texture of the window's renderer (the same
// texture every frame while the screen keeps its size and layout).
SDL_Texture* uploadScreen(Window& window, Image::Impl& screen) {
    screen.CpuTarget();
    int width = 0, height = 0;
    Uint32 format = 0;
    if (window.shownScreen != nullptr &&
        (SDL_QueryTexture(window.shownScreen, &format, nullptr, &width, &height) != 0 ||
         format != screen.format || width != screen.width || height != screen.height)) {
        SDL_DestroyTexture(window.shownScreen);
        window.shownScreen = nullptr;
    }
    if (window.shownScreen == nullptr) {
        window.shownScreen =
            SDL_CreateTexture(window.renderer, screen.format, SDL_TEXTUREACCESS_STREAMING,
                              screen.width, screen.height);
        if (window.shownScreen == nullptr) {
            ReportRenderError("Cannot create the screen's texture");
            return nullptr;
        }
    }
    if (SDL_UpdateTexture(window.shownScreen, nullptr, screen.pixels.data(),
                          screen.width * BytesPerPixel) != 0) {
        ReportRenderError("Cannot show the screen");
    }
    return window.shownScreen;
}

}  // namespace

void Present(Window& window, Image& screen) {
    SDL_Texture* texture =
        DrawsOnCpu() ? uploadScreen(window, screen.impl()) : screen.impl().RenderTarget();
    SelectTarget(nullptr);
    SDL_Renderer* renderer = window.renderer;
    Size drawable;
    SDL_GetRendererOutputSize(renderer, &drawable.width, &drawable.height);
    const SDL_Rect area = Letterbox({screen.Width(), screen.Height()}, drawable);
    // The bars need the clear; a screen covering the whole window does not, and on the CPU
    // clearing it costs as much as a quarter of showing it.
    const bool coversWindow = texture != nullptr && area.x == 0 && area.y == 0 &&
                              area.w == drawable.width && area.h == drawable.height;
    if (!coversWindow || !SoftwareRenderer()) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    if (texture != nullptr) {
        // The screen's own alpha is meaningless here (blending leaves it below 255 in places).
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, texture, nullptr, &area);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderPresent(renderer);
}

}  // namespace engine::detail
