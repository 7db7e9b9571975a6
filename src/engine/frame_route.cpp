// The ways a frame reaches the screen, each one small function, and the choice among them.
// Every way shows the same pixels: the logical screen, letterboxed with black bars, scaled with
// nearest-neighbour sampling where the window shows it at its own size or larger, drawn at the
// window's own pixels where the window is smaller (ScreenPictureSize).
#include "engine/frame_route.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "common/format.h"
#include "engine/picture.h"

namespace engine::detail {
namespace {

constexpr Color screenClearColor = {0, 0, 0, 255};

quell::Status showFailed() {
    return quell::Fail(quell::Format("Cannot show the screen: %s", SDL_GetError()));
}

quell::Status updateWindowSurface(Window& window) {
    return SDL_UpdateWindowSurface(window.window) == 0 ? quell::Status{} : showFailed();
}

// Whether the window's pixels are laid out as the engine's: four bytes a pixel, the same order.
bool inEngineLayout(const SDL_Surface* surface) {
    const Uint32 layout = surface->format->format;
    return layout == SDL_PIXELFORMAT_RGB888 || layout == SDL_PIXELFORMAT_ARGB8888;
}

// The size the game asks for, kept within what an image can be.
Size logicalSize(Playable& game, SDL_Window* window) {
    Size outside;
    SDL_GetWindowSize(window, &outside.width, &outside.height);
    const auto [width, height] = game.Layout(outside.width, outside.height);
    return {std::clamp(width, 1, LargestScreenSide), std::clamp(height, 1, LargestScreenSide)};
}

// The pixels the frame is shown on: the renderer's output, or the window's own pixels.
Size drawableSize(Window& window, const WindowAbilities& can) {
    Size size;
    if (can.renderer) {
        SDL_GetRendererOutputSize(window.renderer, &size.width, &size.height);
    } else if (can.pixels) {
        size = can.pixelsSize;
    } else {
        SDL_GetWindowSizeInPixels(window.window, &size.width, &size.height);
    }
    return size;
}

// The screen the game draws on, measured as the game lays it out, held in `picture`.
std::unique_ptr<Image> screenIn(Size logical, std::unique_ptr<Picture> picture) {
    return std::make_unique<Image>(std::move(picture), logical.width, logical.height);
}

bool minimised(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
}

// The window's pixels, locked for writing: ChooseFrameRoute picks a route that writes them only
// where SDL lends them.
SDL_Surface* lockedWindowPixels(Window& window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window.window);
    return surface != nullptr && SDL_LockSurface(surface) == 0 ? surface : nullptr;
}

// Draws the frame straight into the window's own pixels and shows them.
quell::Status drawIntoWindowPixels(Playable& game, const FrameRates& rates, Window& window,
                                   Size logical, Size size) {
    SDL_Surface* surface = lockedWindowPixels(window);
    if (surface == nullptr) {
        return showFailed();
    }
    {
        const PixelView view{static_cast<uint8_t*>(surface->pixels), size.width, size.height};
        const auto inWindow = screenIn(logical, std::make_unique<Picture>(view));
        inWindow->Fill(screenClearColor);
        game.Draw(*inWindow, rates);
        // The clear colour, where nothing was drawn.
        ImageAccess::PictureOf(*inWindow).DrawTarget();
    }
    SDL_UnlockSurface(surface);
    return updateWindowSurface(window);
}

// The screen's pixels, as a surface that SDL copies without blending (its alpha means nothing).
SDL_Surface* screenSurface(Picture& screen) {
    return SDL_CreateRGBSurfaceWithFormatFrom(screen.Row(0), screen.Width(), screen.Height(), 32,
                                              screen.Width() * BytesPerPixel,
                                              SDL_PIXELFORMAT_RGB888);
}

// Scales the screen into the window pixels' letterbox and clears the bars.
quell::Status blitScaled(Window& window, Picture& screen) {
    SDL_Surface* surface = SDL_GetWindowSurface(window.window);
    if (surface == nullptr) {
        return showFailed();
    }
    SDL_Rect into = Letterbox({screen.Width(), screen.Height()}, {surface->w, surface->h});
    SDL_Surface* shown = screenSurface(screen);
    const bool copied = shown != nullptr &&
                        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0)) == 0 &&
                        SDL_BlitScaled(shown, nullptr, surface, &into) == 0;
    SDL_FreeSurface(shown);
    return copied ? updateWindowSurface(window) : showFailed();
}

// Copies the screen row by row into window pixels of its size and layout.
quell::Status copyRows(Window& window, Picture& screen) {
    SDL_Surface* surface = lockedWindowPixels(window);
    if (surface == nullptr) {
        return showFailed();
    }
    const size_t rowBytes = static_cast<size_t>(screen.Width()) * BytesPerPixel;
    for (int y = 0; y < screen.Height(); ++y) {
        std::memcpy(
            static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
            screen.Row(y), rowBytes);
    }
    SDL_UnlockSurface(surface);
    return updateWindowSurface(window);
}

// The streaming texture of the screen's size, made again when the size changes.
bool makeTexture(Window& window, Size size) {
    if (window.texture != nullptr && window.textureSize == size) {
        return true;
    }
    if (window.texture != nullptr) {
        SDL_DestroyTexture(window.texture);
    }
    window.texture = SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, size.width, size.height);
    if (window.texture == nullptr) {
        return false;
    }
    window.textureSize = size;
    SDL_SetTextureBlendMode(window.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(window.texture, SDL_ScaleModeNearest);
    return true;
}

// Copies the screen into the streaming texture, which the renderer scales into the letterbox.
quell::Status presentTexture(Window& window, Picture& screen) {
    const Size size{screen.Width(), screen.Height()};
    Size drawable;
    SDL_Renderer* renderer = window.renderer;
    if (!makeTexture(window, size) ||
        SDL_UpdateTexture(window.texture, nullptr, screen.Row(0), screen.Width() * BytesPerPixel) !=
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

// Shows a screen drawn on its own, by the route chosen for it.
quell::Status showScreen(Window& window, FrameRoute route, Image& screen) {
    if (route == FrameRoute::Hidden) {
        return {};  // nothing to show, and some drivers have no pixels for a minimised window
    }
    Picture& pixels = ImageAccess::PictureOf(screen);
    if (pixels.DrawTarget() == nullptr) {
        return quell::Fail("Cannot show the screen: not enough memory for its pixels");
    }
    switch (route) {
        case FrameRoute::Texture:
            return presentTexture(window, pixels);
        case FrameRoute::WindowPixels:  // a finished screen is copied where a frame is drawn
        case FrameRoute::RowCopy:
            return copyRows(window, pixels);
        case FrameRoute::ScaledBlit:
            return blitScaled(window, pixels);
        case FrameRoute::Hidden:
            break;
    }
    return {};
}

}  // namespace

WindowAbilities AbilitiesOf(Window& window) {
    WindowAbilities can{.minimised = minimised(window.window),
                        .renderer = window.renderer != nullptr};
    if (can.minimised || can.renderer) {
        return can;  // the window's pixels are not asked for: some drivers have none then
    }
    SDL_Surface* surface = lockedWindowPixels(window);
    if (surface == nullptr) {
        return can;
    }
    SDL_UnlockSurface(surface);
    can.pixels = true;
    can.pixelsSize = {surface->w, surface->h};
    can.engineLayout = inEngineLayout(surface);
    can.pitch = surface->pitch;
    return can;
}

FrameRoute ChooseFrameRoute(const WindowAbilities& window, Size screen) {
    if (window.minimised) {
        return FrameRoute::Hidden;
    }
    if (window.renderer) {
        return FrameRoute::Texture;
    }
    if (!window.pixels || window.pixelsSize != screen || !window.engineLayout) {
        return FrameRoute::ScaledBlit;
    }
    return window.pitch == screen.width * BytesPerPixel ? FrameRoute::WindowPixels
                                                        : FrameRoute::RowCopy;
}

FrameRoute ChooseFrameRoute(Window& window, Size screen) {
    return ChooseFrameRoute(AbilitiesOf(window), screen);
}

namespace {

// The logical screen of the game's size held in a picture of `pixels`, made again when either
// changes, cleared.
Image& clearedScreen(Size logical, Size pixels, std::unique_ptr<Image>& screen) {
    if (!screen || Size{screen->Width(), screen->Height()} != logical ||
        Size{ImageAccess::PictureOf(*screen).Width(), ImageAccess::PictureOf(*screen).Height()} !=
            pixels) {
        screen = screenIn(logical, std::make_unique<Picture>(pixels.width, pixels.height));
    }
    screen->Fill(screenClearColor);
    return *screen;
}

}  // namespace

quell::Status DrawFrame(Playable& game, const FrameRates& rates, Window& window,
                        std::unique_ptr<Image>& screen) {
    const Size logical = logicalSize(game, window.window);
    const WindowAbilities can = AbilitiesOf(window);
    const Size size = ScreenPictureSize(logical, drawableSize(window, can));
    const FrameRoute route = ChooseFrameRoute(can, size);
    if (route == FrameRoute::WindowPixels) {
        return drawIntoWindowPixels(game, rates, window, logical, size);
    }
    game.Draw(clearedScreen(logical, size, screen), rates);
    return showScreen(window, route, *screen);
}

uint64_t DigestOfFrame(Playable& game, const FrameRates& rates, Window& window) {
    const Size size = logicalSize(game, window.window);
    Image recorder(std::make_unique<Picture>(Picture::Recording{size.width, size.height}));
    recorder.Fill(screenClearColor);
    game.Draw(recorder, rates);
    return ImageAccess::PictureOf(recorder).Digest();
}

quell::Status Present(Window& window, Image& screen) {
    const Picture& pixels = ImageAccess::PictureOf(screen);
    return showScreen(window, ChooseFrameRoute(window, {pixels.Width(), pixels.Height()}), screen);
}

}  // namespace engine::detail
