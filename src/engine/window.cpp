#include "engine/window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "common/format.h"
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

// The usable area of the window's display; none when the system does not say.
std::optional<SDL_Rect> usableArea(SDL_Window* window) {
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 ||
        usable.h <= 0) {
        return std::nullopt;
    }
    return usable;
}

// None where the system draws none or does not say (a browser's canvas, X11 with no window
// manager, or one that has not framed the window yet).
Borders bordersOf(SDL_Window* window) {
    Borders borders;
    if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom,
                                 &borders.right) != 0) {
        return {};
    }
    return borders;
}

SDL_Rect clientArea(SDL_Window* window) {
    SDL_Rect area{};
    SDL_GetWindowPosition(window, &area.x, &area.y);
    SDL_GetWindowSize(window, &area.w, &area.h);
    return area;
}

bool placedBySystem(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0;
}

void placeWindow(SDL_Window* window, SDL_Rect from, SDL_Rect to) {
    if (to.w != from.w || to.h != from.h) {
        SDL_SetWindowSize(window, to.w, to.h);
    }
    if (to.x != from.x || to.y != from.y) {
        SDL_SetWindowPosition(window, to.x, to.y);
    }
}

// A window that fits is moved inside the usable area only when it has just opened: a player who
// drags it partly off the screen later means it.
enum class MoveFittingFrame { Yes, No };

void fitFrameInside(SDL_Window* window, MoveFittingFrame moveFitting) {
    const std::optional<SDL_Rect> usable = usableArea(window);
    if (!usable || placedBySystem(window)) {
        return;
    }
    const SDL_Rect now = clientArea(window);
    const Borders borders = bordersOf(window);
    const SDL_Rect fitted = ShrinkFrameToFit(now, borders, *usable);
    if (moveFitting == MoveFittingFrame::Yes || fitted.w != now.w || fitted.h != now.h) {
        placeWindow(window, now, MoveFrameInside(fitted, borders, *usable));
    }
}

// The frame of a window just opened, inside the usable area of its display. The window manager
// says how large its borders are only once it has framed the window, which it does before it
// shows it: the events that say so are read here, and stay queued for the run loop.
void keepOpenedFrameInside(SDL_Window* window) {
    SDL_PumpEvents();
    fitFrameInside(window, MoveFittingFrame::Yes);
}

void destroyTexture(Window& window) {
    if (window.texture != nullptr) {
        SDL_DestroyTexture(window.texture);
        window.texture = nullptr;
    }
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

SDL_Rect ShrinkFrameToFit(SDL_Rect window, Borders borders, SDL_Rect usable) {
    const Size room{usable.w - borders.left - borders.right,
                    usable.h - borders.top - borders.bottom};
    if (room.width <= 0 || room.height <= 0) {
        return window;
    }
    const Size fitted = FitWindow({window.w, window.h}, room);
    return {window.x + (window.w - fitted.width) / 2, window.y + (window.h - fitted.height) / 2,
            fitted.width, fitted.height};
}

SDL_Rect MoveFrameInside(SDL_Rect window, Borders borders, SDL_Rect usable) {
    const auto inside = [](int at, int length, int before, int after, int start, int extent) {
        const int last = start + extent - after - length;  // the farthest it may start
        return std::max(std::min(at, last), start + before);
    };
    return {inside(window.x, window.w, borders.left, borders.right, usable.x, usable.w),
            inside(window.y, window.h, borders.top, borders.bottom, usable.y, usable.h), window.w,
            window.h};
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

Size ScreenPictureSize(Size screen, Size drawable) {
    const SDL_Rect box = Letterbox(screen, drawable);
    if (box.w <= 0 || box.h <= 0 || (box.w >= screen.width && box.h >= screen.height)) {
        return screen;
    }
    return {box.w, box.h};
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
    keepOpenedFrameInside(result.window);
    result.renderer = chooseRenderer(result.window);
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(result.window, &mode) == 0 && mode.refresh_rate > 0) {
        result.refreshRate = mode.refresh_rate;
    }
    return result;
}

void FitFrameToDisplay(SDL_Window* window) {
    fitFrameInside(window, MoveFittingFrame::No);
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

}  // namespace engine::detail
