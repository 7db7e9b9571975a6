// A window that exercises the engine alone: a ten-fold sprite that walks with the arrow keys (or
// A/D) and turns to face its way, a filled bar, text, and a line per second with the ticks and
// frames counted. For checking the run loop, the letterbox and the keys by eye or under Xvfb.
//
//   engine-demo [--seconds S] [--stall-at TICK --stall-ms MS]
//
// With --seconds it ends itself after S seconds of ticks the way the game ends: its tick says the
// game is over, and main ends the process at once.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/format.h"
#include "engine/game_loop.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/process_exit.h"
#include "engine/text.h"

namespace {

// This is the fixed logical screen: the background is drawn at this size, Layout always returns
// it, and the ground starts at y 800.
constexpr int screenWidth = 1536;
constexpr int screenHeight = 1024;

// seconds 0 means no time limit. stallAtTick -1 never matches, because ticks_ is already 1 at the
// first comparison.
struct Options {
    double seconds = 0;
    long stallAtTick = -1;
    int stallMilliseconds = 0;
};

// A 16 x 16 figure: a head, a body, a sword on its right; transparent around it.
std::unique_ptr<engine::Image> makeFigure() {
    // Each character is one pixel, 16 to a row: '#' is the outline, 'o' the face, 'b' the body,
    // 's' a half-transparent sword (alpha 160), and anything else is fully transparent. The rows
    // give 16 · 16 · 4 = 1024 bytes in row order.
    const char* rows[16] = {
        "................", "......####......", ".....#oooo#.....", ".....#o.o.#.....",
        ".....#oooo#.....", "......####......", "....########..s.", "...#bbbbbbbb#.s.",
        "...#bbbbbbbb#ss.", "...#bbbbbbbb#.s.", "....########....", ".....#b..b#.....",
        ".....#b..b#.....", ".....#b..b#.....", "....##b..b##....", "................",
    };
    std::vector<uint8_t> rgba;
    for (const char* row : rows) {
        for (int x = 0; x < 16; ++x) {
            switch (row[x]) {
                case '#':
                    rgba.insert(rgba.end(), {20, 20, 30, 255});
                    break;
                case 'o':
                    rgba.insert(rgba.end(), {240, 190, 150, 255});
                    break;
                case 'b':
                    rgba.insert(rgba.end(), {60, 90, 200, 255});
                    break;
                case 's':
                    rgba.insert(rgba.end(), {210, 210, 230, 160});
                    break;
                default:
                    rgba.insert(rgba.end(), {255, 0, 255, 0});
                    break;
            }
        }
    }
    return engine::Image::FromPicture(16, 16, rgba);
}

// Sky lies above y 800 and ground below, checked in 64-pixel squares by adding 20 to one channel.
// The 1536 · 1024 · 4 bytes are reserved up front.
std::unique_ptr<engine::Image> makeBackground() {
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(screenWidth) * screenHeight * 4);
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            const bool ground = y >= 800;
            const bool check = ((x / 64) + (y / 64)) % 2 == 0;
            const uint8_t shade = check ? 20 : 0;
            if (ground) {
                rgba.insert(rgba.end(), {static_cast<uint8_t>(60 + shade), 110, 50, 255});
            } else {
                rgba.insert(rgba.end(), {90, static_cast<uint8_t>(140 + shade), 210, 255});
            }
        }
    }
    return engine::Image::FromPicture(screenWidth, screenHeight, rgba);
}

// Ticks are counted in Update and frames in Draw, kept apart, so the log shows both for the same
// stretch of ticks.
class Demo : public engine::Playable {
  public:
    explicit Demo(Options options) : options_(options) {}

    quell::Result<engine::Tick> Update() override {
        ++ticks_;
        ++ticksThisSecond_;
        const bool left =
            engine::IsKeyPressed(engine::Key::Left) || engine::IsKeyPressed(engine::Key::A);
        const bool right =
            engine::IsKeyPressed(engine::Key::Right) || engine::IsKeyPressed(engine::Key::D);
        // With both or neither held, he stands and keeps facing his way; otherwise he moves 5
        // pixels per tick.
        if (left != right) {
            facingLeft_ = left;
            positionX_ += left ? -5 : 5;
        }
        // Every 60th tick the counts for that span are logged and reset.
        if (ticks_ % 60 == 0) {
            engine::Log("ticks=%d frames=%d x=%.0f keys=%s%s%s", ticksThisSecond_,
                        framesThisSecond_, positionX_, left ? "L" : "", right ? "R" : "",
                        engine::IsKeyPressed(engine::Key::Space) ? "S" : "");
            ticksThisSecond_ = framesThisSecond_ = 0;
        }
        if (ticks_ == options_.stallAtTick) {
            // This blocks the one Update for stallMilliseconds, holding up the loop that called
            // it.
            std::this_thread::sleep_for(std::chrono::milliseconds(options_.stallMilliseconds));
        }
        // For example, --seconds 2.5 ends on the first tick at or past 2.5 · TicksPerSecond.
        if (options_.seconds > 0 && ticks_ >= options_.seconds * engine::TicksPerSecond) {
            engine::Log("done after %ld ticks", ticks_);
            return engine::Tick::GameOver;
        }
        return engine::Tick::GoesOn;
    }

    void Draw(engine::Image& screen) override {
        ++framesThisSecond_;
        screen.DrawImage(*background_, {});
        const double size = 16 * 10;
        // At scale 10 the figure is 160 pixels wide, so centred it starts at (1536 - 160) / 2 =
        // 688, plus the walk, with its feet on y 800.
        const double x = (screenWidth - size) / 2 + positionX_;
        const double y = 800 - size;
        engine::GeoM m;
        if (facingLeft_) {
            // A scale of -10 mirrors the figure leftward from its origin, so the origin moves to
            // the right edge, x + size, to keep the same box on screen.
            m = {-10, 0, 0, 10, x + size, y};
        } else {
            m = {10, 0, 0, 10, x, y};
        }
        screen.DrawImage(*figure_, m);
        // A new bar is made each frame; at x 618 its 300 pixels are centred, since (1536 - 300) /
        // 2 = 618.
        const auto bar = engine::Image::Blank(300, 20);
        bar->Fill({0, 255, 0, 255});
        screen.DrawImage(*bar, {1, 0, 0, 1, 618, 964});
        engine::DrawText(screen, quell::Format("Ticks: %ld  x: %.0f", ticks_, positionX_), 20, 30,
                         {255, 255, 255, 255});
        engine::DrawText(screen, "Arrows or A/D walk. Close the window to quit.", 618, 954,
                         {255, 255, 255, 255});
    }

    // The window's size is ignored; the game always draws on the same screen.
    std::pair<int, int> Layout(int, int) override { return {screenWidth, screenHeight}; }

  private:
    Options options_;
    // Both images are built when Demo is constructed, before the loop starts.
    std::unique_ptr<engine::Image> background_ = makeBackground();
    std::unique_ptr<engine::Image> figure_ = makeFigure();
    long ticks_ = 0;
    int ticksThisSecond_ = 0;
    int framesThisSecond_ = 0;
    double positionX_ = 0;
    bool facingLeft_ = false;
};

Options parse(int argc, char** argv) {
    Options options;
    // Flags are read in pairs: an unknown flag skips its value too, and a last flag with no value
    // is ignored. A non-number reads as 0, so a bad --seconds means no limit.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0) {
            options.seconds = std::atof(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--stall-at") == 0) {
            options.stallAtTick = std::atol(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--stall-ms") == 0) {
            options.stallMilliseconds = std::atoi(argv[i + 1]);
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    engine::SetWindowSize(screenWidth, screenHeight);
    engine::SetWindowTitle("Quellbrook engine demo");
    Demo demo(parse(argc, argv));
    const auto run = engine::RunGame(demo);
    // A failed run logs its error and exits with 1; any end other than GameOver returns 0
    // normally.
    if (!run) {
        engine::Log("%s", run.error().Text().c_str());
        return 1;
    }
    if (*run == engine::RunEnd::GameOver) {
        engine::ExitProcess(0);
    }
    return 0;
}
