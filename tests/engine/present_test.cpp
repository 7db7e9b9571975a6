// The screen shown in a window of SDL's off-screen video driver, through the window's own pixels
// (no GPU here) and through the streaming texture of a renderer named by SDL_RENDER_DRIVER (SDL's
// software one, which also ends in the window's pixels, so both can be read back): letterboxed,
// every screen pixel a uniform block, the bars black.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/font_data.h"
#include "engine/frame_route.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/window.h"

namespace {

using engine::detail::Size;

// Every case draws and scales this logical screen; the windows below are multiples or letterboxes
// of 64x48.
constexpr Size screenSize{64, 48};

// Neighbouring pixels differ, so a shifted or wrongly scaled block shows up; e.g. (3,2) gives
// 12,10,1. The largest values, 4*63=252 and 5*47=235, still fit a byte.
engine::Color screenPixel(int x, int y) {
    return {static_cast<uint8_t>(4 * x), static_cast<uint8_t>(5 * y), static_cast<uint8_t>(x ^ y),
            255};
}

// Builds the 64x48 pattern image row by row, four bytes per pixel in r,g,b,a order.
std::unique_ptr<engine::Image> patternedScreen() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < screenSize.height; ++y) {
        for (int x = 0; x < screenSize.width; ++x) {
            const engine::Color c = screenPixel(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return engine::Image::FromPixels(screenSize.width, screenSize.height, std::move(rgba));
}

// Rows are found by pitch, not width, and SDL_GetRGB decodes whatever 4-byte format the surface
// has. memcpy reads the value without any alignment needs. Alpha is set opaque because only colour
// is compared.
engine::Color windowPixel(SDL_Surface* surface, int x, int y) {
    Uint32 value = 0;
    std::memcpy(&value, static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4,
                4);
    engine::Color c{};
    SDL_GetRGB(value, surface->format, &c.r, &c.g, &c.b);
    c.a = 255;
    return c;
}

// If /dev/dri cannot be opened, the error code leaves the iterator empty, so the function returns
// false instead of throwing.
bool hasRenderNode() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().starts_with("renderD")) {
            return true;
        }
    }
    return false;
}

class PresentTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        // An empty parameter means no renderer, and that route is tested only where no render node
        // exists.
        if (std::string(GetParam()).empty() && hasRenderNode()) {
            GTEST_SKIP() << "this machine has a GPU: frames go through its renderer";
        }
        // Hints must be set before the video subsystem starts. An empty render-driver hint leaves
        // the window without a renderer, as the tests expect.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, GetParam());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << "no off-screen video driver: " << SDL_GetError();
        }
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Clears the renderer hint so one parameter's setting does not carry into the next test.
        SDL_ResetHints();
    }
};

// Checks the window against the screen pattern scaled `scale` times from (left, top), black
// around it; reports the first few pixels that differ.
void expectLetterboxedPattern(SDL_Window* window, int scale, int left, int top) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    // windowPixel reads 4 bytes per pixel, so any other depth is stopped here.
    ASSERT_EQ(surface->format->BytesPerPixel, 4);
    int wrong = 0;
    // Stops after five mismatches so that a wholly wrong window does not flood the log.
    for (int y = 0; y < surface->h && wrong < 5; ++y) {
        for (int x = 0; x < surface->w && wrong < 5; ++x) {
            // Truncating division maps a window pixel to its screen pixel; e.g. with scale 2 and
            // top 12, window row 37 maps to screen row 12. Division rounds toward zero left of or
            // above the box, which is why `inside` also tests x >= left and y >= top.
            const int sx = (x - left) / scale, sy = (y - top) / scale;
            const bool inside =
                x >= left && y >= top && sx < screenSize.width && sy < screenSize.height;
            const engine::Color want = inside ? screenPixel(sx, sy) : engine::Color{0, 0, 0, 255};
            const engine::Color got = windowPixel(surface, x, y);
            if (got.r != want.r || got.g != want.g || got.b != want.b) {
                ++wrong;
                ADD_FAILURE() << "pixel " << x << "," << y << " got " << int(got.r) << ","
                              << int(got.g) << "," << int(got.b) << " want " << int(want.r) << ","
                              << int(want.g) << "," << int(want.b);
            }
        }
    }
}

TEST_P(PresentTest, TheScreenFillsItsLetterboxPixelForPixel) {
    const std::string renderer = GetParam();
    // 64x48 is exact and 128x96 doubles the screen. 160x48 keeps scale 1 with (160-64)/2 = 48 bar
    // columns per side. 128x120 is width-bound at scale 2, leaving 120-96 = 24 rows, 12 above and
    // 12 below.
    const struct {
        Size window;
        int scale;
        int left, top;  // where the letterbox starts
    } cases[] = {
        {{64, 48}, 1, 0, 0},
        {{128, 96}, 2, 0, 0},
        {{160, 48}, 1, 48, 0},
        {{128, 120}, 2, 0, 12},
    };
    const auto screen = patternedScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
        auto window = engine::detail::OpenWindow(c.window, "present test");
        ASSERT_TRUE(window) << window.error().Text();
        // A renderer should exist exactly when a render driver was named.
        EXPECT_EQ(window->renderer != nullptr, !renderer.empty());
        ASSERT_TRUE(engine::detail::Present(*window, *screen));
        expectLetterboxedPattern(window->window, c.scale, c.left, c.top);
        // Each window is closed before the next case opens its own.
        engine::detail::CloseWindow(*window);
    }
}

// A frame drawn straight into the window's own pixels shows as drawn, with no copy; only a
// window of the screen's size without a renderer lends them. Either way the frame shows the same.
TEST_P(PresentTest, AFrameIsDrawnStraightIntoWindowPixelsOfTheScreensSize) {
    const bool withRenderer = !std::string(GetParam()).empty();
    class PatternGame : public engine::Playable {
      public:
        quell::Result<engine::Tick> Update() override { return engine::Tick::GoesOn; }
        std::pair<int, int> Layout(int, int) override {
            return {screenSize.width, screenSize.height};
        }
        void Draw(engine::Image& frame, const engine::FrameRates&) override {
            // The half-width draw is fully covered by the unscaled one, so whichever route drew
            // it, the frame ends as the plain pattern.
            engine::GeoM half;
            half.Scale(0.5, 1);
            frame.DrawImage(*patternedScreen(), half);
            frame.DrawImage(*patternedScreen(), {});  // covers what the first one drew
        }
    } game;
    const struct {
        Size window;
        int scale;
        int left, top;
    } cases[] = {{screenSize, 1, 0, 0}, {{128, 96}, 2, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
        auto window = engine::detail::OpenWindow(c.window, "present test");
        ASSERT_TRUE(window) << window.error().Text();
        // Only a window exactly the screen's size and without a renderer lends its pixels; 128x96
        // or any renderer does not.
        const bool straight = !withRenderer && c.window == screenSize;
        EXPECT_EQ(engine::detail::ChooseFrameRoute(*window, screenSize) ==
                      engine::detail::FrameRoute::WindowPixels,
                  straight);
        std::unique_ptr<engine::Image> kept;
        ASSERT_TRUE(engine::detail::DrawFrame(game, {}, *window, kept));
        // When the frame is not drawn straight into the window, `kept` holds the screen image
        // DrawFrame made for it.
        EXPECT_EQ(kept == nullptr, straight) << "a frame drawn straight needs no screen of its own";
        expectLetterboxedPattern(window->window, c.scale, c.left, c.top);
        engine::detail::CloseWindow(*window);
    }
}

// A window smaller than the screen gets its frame drawn at its own pixels, by whichever route its
// size takes: the text whole, a window pixel a font pixel, as the font draws it; the scene
// letterboxed as it would be scaled.
TEST_P(PresentTest, ASmallWindowsFrameKeepsEveryRowAndColumnOfItsText) {
    class TextGame : public engine::Playable {
      public:
        quell::Result<engine::Tick> Update() override { return engine::Tick::GoesOn; }
        std::pair<int, int> Layout(int, int) override {
            return {screenSize.width, screenSize.height};
        }
        void Draw(engine::Image& frame, const engine::FrameRates&) override {
            engine::GeoM whole;
            // A 1x1 grey image scaled by 64 and 48 covers the whole screen.
            whole.Scale(screenSize.width, screenSize.height);
            auto grey = engine::Image::Blank(1, 1);
            grey->Fill({90, 90, 90, 255});
            frame.DrawImage(*grey, whole);
            engine::DrawText(frame, "Kill", 4, 20, {255, 255, 255, 255});
        }
    } game;
    // Only the text is white, so red at 255 marks ink; the grey scene has 90 and the bars have 0.
    const auto inked = [](SDL_Surface* surface, int x, int y) {
        return windowPixel(surface, x, y).r == 255;
    };
    // The text as the font draws it, found in the window by its first inked pixel.
    auto native = engine::Image::Blank(engine::TextWidth("Kill"), engine::GlyphCellHeight);
    engine::DrawText(*native, "Kill", 0, engine::GlyphAscent, {255, 255, 255, 255});
    const std::vector<uint8_t> font = native->ReadPixels();
    // Ink is any nonzero alpha. Points outside the font image read as uninked, so the image can be
    // shifted anywhere in the window.
    const auto fontInked = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < native->Width() && y < native->Height() &&
               font[(static_cast<size_t>(y) * native->Width() + x) * 4 + 3] != 0;
    };
    // Scans row-major, so both images give their top-left-most ink; lining those up gives the
    // font's offset in the window.
    const auto firstInked = [](int width, int height,
                               const auto& isInked) -> std::optional<std::pair<int, int>> {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (isInked(x, y)) {
                    return std::pair{x, y};
                }
            }
        }
        return std::nullopt;
    };
    // All three windows are smaller than 64x48. For 40x30 the scale is 0.625 and fills it. 50x30
    // is height-bound (30/48 gives 40 wide), leaving 5-column bars. 32x40 is width-bound (scale
    // 0.5 gives 24 high), leaving 8-row bars.
    const struct {
        Size window;
        SDL_Rect scene;  // where the grey scene shows
    } cases[] = {
        {{40, 30}, {0, 0, 40, 30}}, {{50, 30}, {5, 0, 40, 30}}, {{32, 40}, {0, 8, 32, 24}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
        auto window = engine::detail::OpenWindow(c.window, "present test");
        ASSERT_TRUE(window) << window.error().Text();
        std::unique_ptr<engine::Image> kept;
        ASSERT_TRUE(engine::detail::DrawFrame(game, {}, *window, kept));
        SDL_Surface* surface = SDL_GetWindowSurface(window->window);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        const engine::Color grey{90, 90, 90, 255};
        // Checks the bottom-left and top-right corners of the scene by their green channel, which
        // is 90 for grey, 0 for bars and 255 for text.
        for (const auto& [x, y] : {std::pair{c.scene.x, c.scene.y + c.scene.h - 1},
                                   std::pair{c.scene.x + c.scene.w - 1, c.scene.y}}) {
            EXPECT_EQ(windowPixel(surface, x, y).g, grey.g) << "scene at " << x << "," << y;
        }
        // Only letterboxed cases have a bar at the origin.
        if (c.scene.x > 0 || c.scene.y > 0) {
            EXPECT_EQ(windowPixel(surface, 0, 0).g, 0) << "a black bar";
        }
        const auto first =
            firstInked(surface->w, surface->h, [&](int x, int y) { return inked(surface, x, y); });
        const auto fontFirst = firstInked(native->Width(), native->Height(), fontInked);
        ASSERT_TRUE(first) << "no text";
        const int left = first->first - fontFirst->first;
        const int top = first->second - fontFirst->second;
        int wrong = 0;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                // Every window pixel must match the font shifted by (left, top). Text scaled down
                // with the scene would lose rows or columns and be counted here.
                wrong += inked(surface, x, y) != fontInked(x - left, y - top) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels that differ from the font's glyphs at " << left << ","
                            << top;
        engine::detail::CloseWindow(*window);
    }
}

// Every route and every fallback, from what the window can do: the drawing follows the route.
TEST(FrameRouteTest, TheRouteFollowsWhatTheWindowCanDo) {
    using engine::detail::FrameRoute;
    using engine::detail::WindowAbilities;
    // 64 pixels * 4 bytes = 256 bytes per tightly packed row.
    const int rowBytes = screenSize.width * 4;
    // The baseline window, which lends packed pixels of the screen's size in the engine's layout;
    // each case changes one thing from it.
    const WindowAbilities lent{
        .pixels = true, .pixelsSize = screenSize, .engineLayout = true, .pitch = rowBytes};
    // Copies the baseline and applies one change, so each case differs from `lent` in a single
    // field.
    const auto with = [&](auto change) {
        WindowAbilities can = lent;
        change(can);
        return can;
    };
    const struct {
        const char* name;
        WindowAbilities window;
        FrameRoute route;
    } cases[] = {
        {"pixels of the screen's size and layout", lent, FrameRoute::WindowPixels},
        {"padded rows", with([&](auto& c) { c.pitch = rowBytes + 64; }), FrameRoute::RowCopy},
        {"pixels of another size", with([](auto& c) {
             c.pixelsSize = {128, 96};
         }),
         FrameRoute::ScaledBlit},
        {"pixels of another layout", with([](auto& c) { c.engineLayout = false; }),
         FrameRoute::ScaledBlit},
        {"pixels SDL does not lend", {}, FrameRoute::ScaledBlit},
        {"a GPU renderer", {.renderer = true}, FrameRoute::Texture},
        {"minimised", with([](auto& c) { c.minimised = true; }), FrameRoute::Hidden},
        {"minimised, with a GPU renderer",
         {.minimised = true, .renderer = true},
         FrameRoute::Hidden},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::detail::ChooseFrameRoute(c.window, screenSize), c.route) << c.name;
    }
}

// Runs each PresentTest twice, with no renderer (empty string) and with SDL's software renderer.
// The lambda names the cases, since an empty parameter cannot name a test.
INSTANTIATE_TEST_SUITE_P(WindowPixelsAndSoftwareRenderer, PresentTest,
                         ::testing::Values("", "software"), [](const auto& info) {
                             return std::string(info.param).empty() ? "WindowPixels"
                                                                    : "SoftwareRenderer";
                         });

}  // namespace
