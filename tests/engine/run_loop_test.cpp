// RunGame on SDL's dummy video driver (named, so the loop accepts it): ticks at 60 per second,
// one Draw per frame on the logical screen, the window's focus told to the game, and the four ways
// out: the window closed, the game over, an error from the game, an error from the platform.
// Without any display the loop refuses to run unseen. Presses let go within one frame reach one
// tick, each of them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "engine/audio.h"
#include "engine/audio_output.h"
#include "engine/frame_loop.h"
#include "engine/game_loop.h"
#include "engine/input.h"
#include "engine/tick_clock.h"
#include "virtual_controller.h"

namespace {

class ScriptedGame : public engine::Playable {
  public:
    std::function<quell::Result<engine::Tick>(int tick)> onUpdate = [](int) {
        return engine::Tick::GoesOn;
    };
    int ticks = 0;
    int draws = 0;
    std::optional<std::pair<int, int>> screenSize;
    std::vector<engine::WindowChange> windowChanges;
    bool still = false;  // what PictureStandsStill says
    uint8_t shade = 0;   // of the whole picture

    quell::Result<engine::Tick> Update() override { return onUpdate(++ticks); }
    bool PictureStandsStill() const override { return still; }
    void WindowChanged(engine::WindowChange change) override { windowChanges.push_back(change); }
    void Draw(engine::Image& screen, const engine::FrameRates&) override {
        ++draws;
        screenSize = {screen.Width(), screen.Height()};
        screen.Fill({shade, shade, shade, 255});
    }
    std::pair<int, int> Layout(int, int) override { return {320, 200}; }
};

void pushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    SDL_PushEvent(&event);
}

void closeWindow() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

class RunLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::SetWindowSize(640, 400);
        engine::SetWindowTitle("run loop test");
    }
};

TEST_F(RunLoopTest, TicksAtSixtyPerSecondAndDrawsTheLogicalScreen) {
    ScriptedGame game;
    const auto start = std::chrono::steady_clock::now();
    game.onUpdate = [](int tick) {
        if (tick == 90) {
            closeWindow();
        }
        return engine::Tick::GoesOn;
    };
    const auto status = engine::RunGame(game);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(status) << status.error().Text();
    EXPECT_EQ(*status, engine::RunEnd::WindowClosed);
    EXPECT_EQ(game.ticks, 90);
    // 90 ticks take a second and a half; a loaded machine may stretch that, never shorten it.
    EXPECT_GE(seconds, 1.45);
    EXPECT_LT(seconds, 3.0);
    // The dummy driver does not pace presents: the limiter keeps it near the tick rate.
    EXPECT_GT(game.draws, 30);
    EXPECT_LT(game.draws, 120);
    EXPECT_EQ(game.screenSize, (std::pair{320, 200}));
}

// The tick that ends the game is the last thing the loop runs: no tick and no frame after it,
// even when real time asks for several ticks in that frame.
TEST_F(RunLoopTest, TheGameOverEndsTheLoopAtOnce) {
    ScriptedGame game;
    int drawsAtTheEnd = -1;
    game.onUpdate = [&](int tick) {
        if (tick == 5) {
            SDL_Delay(100);  // the next frame has six ticks to catch up on
        }
        if (tick == 8) {
            drawsAtTheEnd = game.draws;
            return engine::Tick::GameOver;
        }
        return engine::Tick::GoesOn;
    };
    const auto status = engine::RunGame(game);
    ASSERT_TRUE(status) << status.error().Text();
    EXPECT_EQ(*status, engine::RunEnd::GameOver);
    EXPECT_EQ(game.ticks, 8);
    EXPECT_EQ(game.draws, drawsAtTheEnd);
}

// Focus and minimising reach the game as they come, a hidden window (a page in a background tab) as
// minimised and shown again as restored; other window events do not.
TEST_F(RunLoopTest, TellsTheGameOfFocusAndMinimising) {
    ScriptedGame game;
    game.onUpdate = [](int tick) {
        if (tick == 3) {
            for (auto id : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED,
                            SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN,
                            SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}) {
                pushWindowEvent(id);
            }
        }
        if (tick == 10) {
            closeWindow();
        }
        return engine::Tick::GoesOn;
    };
    ASSERT_TRUE(engine::RunGame(game));
    using engine::WindowChange;
    const std::vector<WindowChange> pushed = {WindowChange::FocusLost, WindowChange::Minimised,
                                              WindowChange::Minimised, WindowChange::Restored,
                                              WindowChange::Restored,  WindowChange::FocusGained};
    ASSERT_GE(game.windowChanges.size(), pushed.size());
    // SDL may report the window's own focus when it opens; the pushed events come last.
    EXPECT_TRUE(std::equal(pushed.begin(), pushed.end(),
                           game.windowChanges.end() - static_cast<long>(pushed.size())));
}

// A key, the mouse button or a controller button pressed and let go between two frames, as a
// key-macro tool or a quick finger does it, is pressed in exactly one tick, the first after it,
// and pressed twice there when it went down twice; a key's repeat alone presses nothing.
TEST_F(RunLoopTest, PressesLetGoWithinOneFrameAreSeenByOneTick) {
    constexpr int plugTick = 5, pressTick = 15, closeTick = 35;
    const auto pushed = [](SDL_Event event) { SDL_PushEvent(&event); };
    const auto keyEvent = [](Uint32 type, SDL_Scancode code, Uint8 repeat) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.scancode = code;
        return event;
    };
    const auto mouseEvent = [](Uint32 type) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        return event;
    };
    const auto buttonEvent = [](Uint32 type, SDL_JoystickID pad, SDL_GameControllerButton button) {
        SDL_Event event{};
        event.type = type;
        event.cbutton.which = pad;
        event.cbutton.button = static_cast<Uint8>(button);
        event.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        return event;
    };
    const auto tapKey = [&](SDL_Scancode code) {
        pushed(keyEvent(SDL_KEYDOWN, code, 0));
        pushed(keyEvent(SDL_KEYUP, code, 0));
    };
    const struct {
        const char* name;
        std::function<void(SDL_JoystickID pad)> press;
        std::function<int(const engine::Input&)> presses;
        int pressed;  // in the one tick that sees them
    } cases[] = {
        {"key", [&](SDL_JoystickID) { tapKey(SDL_SCANCODE_P); },
         [](const engine::Input& in) { return in.KeyPresses(engine::Key::P); }, 1},
        {"a key tapped twice",
         [&](SDL_JoystickID) {
             tapKey(SDL_SCANCODE_M);
             tapKey(SDL_SCANCODE_M);
         },
         [](const engine::Input& in) { return in.KeyPresses(engine::Key::M); }, 2},
        {"a key's repeat",
         [&](SDL_JoystickID) { pushed(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1)); },
         [](const engine::Input& in) { return in.KeyPresses(engine::Key::Space); }, 0},
        {"mouse button clicked twice",
         [&](SDL_JoystickID) {
             for (int click = 0; click < 2; ++click) {
                 pushed(mouseEvent(SDL_MOUSEBUTTONDOWN));
                 pushed(mouseEvent(SDL_MOUSEBUTTONUP));
             }
         },
         [](const engine::Input& in) { return in.pointerPresses; }, 2},
        {"controller button",
         [&](SDL_JoystickID pad) {
             pushed(buttonEvent(SDL_CONTROLLERBUTTONDOWN, pad, SDL_CONTROLLER_BUTTON_START));
             pushed(buttonEvent(SDL_CONTROLLERBUTTONUP, pad, SDL_CONTROLLER_BUTTON_START));
         },
         [](const engine::Input& in) {
             return in.controllers.size() == 1
                        ? in.ButtonPressesOf(0, engine::ControllerButton::Start)
                        : 0;
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<enginetest::VirtualController> pad;
        std::vector<std::pair<int, int>> pressesAt;  // tick, presses
        ScriptedGame game;
        game.onUpdate = [&](int tick) {
            if (const int presses = c.presses(engine::TakeTickInput()); presses > 0) {
                pressesAt.emplace_back(tick, presses);
            }
            if (tick == plugTick) {
                EXPECT_TRUE(pad.emplace("Test Pad").Plugged()) << SDL_GetError();
            }
            if (tick == pressTick) {
                c.press(pad->Instance());
            }
            if (tick == closeTick) {
                closeWindow();
            }
            return engine::Tick::GoesOn;
        };
        ASSERT_TRUE(engine::RunGame(game));
        if (c.pressed == 0) {
            EXPECT_TRUE(pressesAt.empty());
            continue;
        }
        ASSERT_EQ(pressesAt.size(), 1u);
        EXPECT_GT(pressesAt[0].first, pressTick);
        EXPECT_EQ(pressesAt[0].second, c.pressed);
    }
}

// A still picture is shown once, and again only when what the game draws changes (nothing else
// tells the loop) or the window loses what it showed; meanwhile the loop rests and the ticks go on
// in real time.
TEST_F(RunLoopTest, AStillPictureIsShownOnceAndAgainOnlyWhenItOrTheWindowChanges) {
    ScriptedGame game;
    std::vector<uint64_t> shownAt(300);
    const auto start = std::chrono::steady_clock::now();
    game.onUpdate = [&](int tick) {
        shownAt[tick] = engine::FramesShown();
        switch (tick) {
            case 40:
                game.still = true;
                break;
            case 80:
                game.shade = 8;
                break;
            case 110:
                pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
                break;
            case 170:
                pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
                break;
            case 230:
                pushWindowEvent(SDL_WINDOWEVENT_MOVED);  // shows nothing new
                break;
            case 260:
                closeWindow();
                break;
        }
        return game.still ? engine::Tick::StoodStill : engine::Tick::GoesOn;
    };
    ASSERT_TRUE(engine::RunGame(game));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The close is seen at the next frame: the resting frame's other ticks run first.
    EXPECT_GE(game.ticks, 260);
    EXPECT_LE(game.ticks, 260 + engine::detail::TickClock::MaxCatchUpTicks);
    EXPECT_GE(seconds, 260.0 / 60 - 0.05) << "resting, the ticks still keep real time";
    EXPECT_LT(seconds, 8.0);
    // Ticks from, to, and the frames shown between them; a resting frame runs up to 7 ticks. A
    // new size is shown over a few frames, for drivers that show it late.
    const uint64_t settle = engine::detail::WindowSettleFrames;
    const std::vector<std::array<uint64_t, 3>> stretches = {
        {50, 75, 0}, {75, 105, 1}, {105, 165, 1}, {165, 225, settle}, {225, 255, 0}};
    for (const auto& [from, to, shown] : stretches) {
        EXPECT_EQ(shownAt[to] - shownAt[from], shown) << "from tick " << from << " to " << to;
    }
}

// Playing on after a long rest is at once and catches nothing up: the tick that plays on is the
// last of its frame, which is shown; the time due beyond it was spent standing still.
TEST_F(RunLoopTest, PlayingOnAfterARestCatchesNothingUp) {
    ScriptedGame game;
    game.still = true;
    std::vector<uint64_t> shownAt(100);
    const uint64_t before = engine::FramesShown();
    game.onUpdate = [&](int tick) {
        shownAt[tick] = engine::FramesShown();
        if (tick == 60) {
            game.still = false;
        }
        if (tick == 90) {
            closeWindow();
        }
        return game.still ? engine::Tick::StoodStill : engine::Tick::GoesOn;
    };
    ASSERT_TRUE(engine::RunGame(game));
    // Shown once, and over the frames that settle the window that has just opened; then resting.
    EXPECT_LE(shownAt[30] - before, 1u + engine::detail::WindowSettleFrames);
    EXPECT_EQ(shownAt[59], shownAt[30]) << "the still picture, shown again";
    EXPECT_EQ(shownAt[61], shownAt[60] + 1) << "playing on, the next tick waits for a frame";
}

TEST_F(RunLoopTest, AnErrorFromTheGameEndsTheLoop) {
    ScriptedGame game;
    game.onUpdate = [](int tick) -> quell::Result<engine::Tick> {
        if (tick == 3) {
            return quell::Fail("the game broke");
        }
        return engine::Tick::GoesOn;
    };
    const auto status = engine::RunGame(game);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().Text(), "the game broke");
    EXPECT_EQ(game.ticks, 3);
}

TEST_F(RunLoopTest, ALostSoundDeviceEndsTheLoopWithItsError) {
    auto audio = engine::AudioContext::Open(44100);
    ASSERT_TRUE(audio) << audio.error().Text();
    ScriptedGame game;
    game.onUpdate = [](int tick) {
        if (tick == 5) {
            engine::detail::NoteAudioDeviceRemoved(2);  // as SDL_AUDIODEVICEREMOVED reports it
        }
        return engine::Tick::GoesOn;
    };
    const auto status = engine::RunGame(game);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().Text(), "Audio output failed: the sound device was removed");
    EXPECT_EQ(game.ticks, 5) << "no tick after the error";
}

TEST_F(RunLoopTest, WithoutADisplayTheGameDoesNotRunUnseen) {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    ScriptedGame game;
    const auto status = engine::RunGame(game);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().Text().rfind("no display: ", 0), 0u) << status.error().Text();
    EXPECT_EQ(game.ticks, 0);
}

}  // namespace
