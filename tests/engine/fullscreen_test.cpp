// Fullscreen: which keys switch, and, in a run of the real loop on SDL's off-screen video driver,
// F11 and Alt+Enter switching to fullscreen and back while frames go on being shown, letterboxed
// at the display's size, and a slow switch that does not make the game jump ahead.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <map>

#include "engine/fullscreen.h"
#include "engine/game_loop.h"
#include "engine/tick_clock.h"
#include "engine/window.h"

namespace {

SDL_KeyboardEvent keyPress(SDL_Scancode code, Uint16 modifiers = KMOD_NONE, bool repeat = false) {
    SDL_KeyboardEvent key{};
    key.type = SDL_KEYDOWN;
    key.state = SDL_PRESSED;
    key.repeat = repeat ? 1 : 0;
    key.keysym.scancode = code;
    key.keysym.sym = SDL_GetKeyFromScancode(code);
    key.keysym.mod = modifiers;
    return key;
}

TEST(FullscreenTest, F11OrAltEnterSwitches) {
    SDL_KeyboardEvent released = keyPress(SDL_SCANCODE_F11);
    released.type = SDL_KEYUP;
    const struct {
        const char* name;
        SDL_KeyboardEvent key;
        bool switches;
    } cases[] = {
        {"F11", keyPress(SDL_SCANCODE_F11), true},
        {"Shift+F11", keyPress(SDL_SCANCODE_F11, KMOD_LSHIFT), true},
        {"left Alt+Enter", keyPress(SDL_SCANCODE_RETURN, KMOD_LALT), true},
        {"right Alt+keypad Enter", keyPress(SDL_SCANCODE_KP_ENTER, KMOD_RALT), true},
        {"F11 held down, repeating", keyPress(SDL_SCANCODE_F11, KMOD_NONE, true), false},
        {"Alt+Enter held down, repeating", keyPress(SDL_SCANCODE_RETURN, KMOD_LALT, true), false},
        {"F11 let go", released, false},
        {"Enter alone", keyPress(SDL_SCANCODE_RETURN), false},
        {"Ctrl+Enter", keyPress(SDL_SCANCODE_RETURN, KMOD_LCTRL), false},
        {"Alt+Space", keyPress(SDL_SCANCODE_SPACE, KMOD_LALT), false},
        {"F10", keyPress(SDL_SCANCODE_F10), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::detail::AsksForFullscreenSwitch(c.key), c.switches) << c.name;
    }
}

constexpr int screenWidth = 64, screenHeight = 40;
constexpr SDL_Color sceneColour = {200, 100, 50, 255};

void pushKeyPress(SDL_Scancode code, Uint16 modifiers) {
    SDL_Event event{};
    event.key = keyPress(code, modifiers);
    SDL_PushEvent(&event);
}

// The colour of a pixel of the window's own pixels (the off-screen driver has no GPU renderer).
SDL_Color shownColour(SDL_Window* window, int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    Uint32 value = 0;
    std::memcpy(&value,
                static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                    x * surface->format->BytesPerPixel,
                surface->format->BytesPerPixel);
    SDL_Color colour{0, 0, 0, 255};
    SDL_GetRGB(value, surface->format, &colour.r, &colour.g, &colour.b);
    return colour;
}

bool sameColour(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Runs the frame's action, if any, from Draw, and counts the ticks each frame ran. The window is
// the one SDL reported events for; a switch made while `slowSwitch` is set takes a second.
class SwitchingPlay : public engine::Playable {
  public:
    std::map<int, std::function<void(SDL_Window*)>> actions;  // by frame, from 1
    std::map<int, int> ticksOfFrame;
    bool slowSwitch = false;

    SwitchingPlay() { SDL_AddEventWatch(watch, this); }
    ~SwitchingPlay() override { SDL_DelEventWatch(watch, this); }

    quell::Result<engine::Tick> Update() override {
        ++ticks_;
        return engine::Tick::GoesOn;
    }
    std::pair<int, int> Layout(int, int) override { return {screenWidth, screenHeight}; }
    void Draw(engine::Image& screen, const engine::FrameRates&) override {
        screen.Fill({sceneColour.r, sceneColour.g, sceneColour.b, 255});
        ticksOfFrame[++frame_] = ticks_;
        ticks_ = 0;
        if (const auto action = actions.find(frame_); action != actions.end()) {
            action->second(SDL_GetWindowFromID(windowId_));
        }
    }

  private:
    static int watch(void* self, SDL_Event* event) {
        auto& play = *static_cast<SwitchingPlay*>(self);
        if (event->type == SDL_WINDOWEVENT) {
            play.windowId_ = event->window.windowID;
            if (event->window.event == SDL_WINDOWEVENT_RESIZED && play.slowSwitch) {
                SDL_Delay(1000);
            }
        }
        return 1;
    }

    int ticks_ = 0;
    int frame_ = 0;
    Uint32 windowId_ = 0;
};

class FullscreenPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        engine::SetWindowSize(screenWidth, screenHeight);
    }
    void TearDown() override { SDL_ResetHints(); }
};

TEST_F(FullscreenPlayTest, SwitchesBackAndForthAndKeepsShowingTheLetterboxedScene) {
    SwitchingPlay play;
    SDL_Rect display{};
    play.actions[3] = [](SDL_Window*) { pushKeyPress(SDL_SCANCODE_F11, KMOD_NONE); };
    // Frame 5 was shown after the switch in frame 4's events.
    play.actions[6] = [&](SDL_Window* window) {
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP,
                  Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP});
        ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display), 0);
        const SDL_Surface* surface = SDL_GetWindowSurface(window);
        ASSERT_EQ(surface->w, display.w);
        ASSERT_EQ(surface->h, display.h);
        // Scaled by the largest whole-screen factor that fits, centred, bars above and below.
        const SDL_Rect box =
            engine::detail::Letterbox({screenWidth, screenHeight}, {display.w, display.h});
        ASSERT_GT(box.y, 0) << "the display's proportions leave no bars to check";
        const SDL_Color black{0, 0, 0, 255};
        for (int x : {0, display.w / 2, display.w - 1}) {
            EXPECT_TRUE(sameColour(shownColour(window, x, box.y - 1), black)) << x;
            EXPECT_TRUE(sameColour(shownColour(window, x, box.y), sceneColour)) << x;
            EXPECT_TRUE(sameColour(shownColour(window, x, box.y + box.h - 1), sceneColour)) << x;
            EXPECT_TRUE(sameColour(shownColour(window, x, box.y + box.h), black)) << x;
        }
        pushKeyPress(SDL_SCANCODE_RETURN, KMOD_LALT);
    };
    play.actions[9] = [](SDL_Window* window) {
        EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    };
    const auto run = engine::RunGame(play);
    EXPECT_TRUE(run) << run.error().Text();
    EXPECT_EQ(play.ticksOfFrame.size(), 9u);
}

TEST_F(FullscreenPlayTest, ASlowSwitchPausesTheGameInsteadOfCatchingUp) {
    SwitchingPlay play;
    play.actions[3] = [&](SDL_Window*) {
        play.slowSwitch = true;
        pushKeyPress(SDL_SCANCODE_F11, KMOD_NONE);
    };
    play.actions[4] = [](SDL_Window*) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    };
    const auto run = engine::RunGame(play);
    EXPECT_TRUE(run) << run.error().Text();
    // A second of real time went by in the switch: caught up, it would be the most ticks a frame
    // may run, the rest dropped; paused, the frame runs the few ticks of an ordinary frame.
    ASSERT_EQ(play.ticksOfFrame.count(4), 1u);
    EXPECT_LT(play.ticksOfFrame[4], engine::detail::TickClock::MaxCatchUpTicks);
}

}  // namespace
