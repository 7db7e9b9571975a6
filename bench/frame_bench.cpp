// What a frame of the real game costs (drawn on the CPU, as on every machine): a Game made from
// the game's own assets with 0, 10, 100 and 1000 orcs spread across the field (walking, some hurt,
// some dying, some flashing), one Update plus one Draw per frame, as the run loop does them (the
// screen is cleared and drawn). The floor is a frame that draws only the background; every figure
// is printed as a ratio to the floor and to the 16.7 ms frame budget. Each crowd takes turns with
// the floor, a scene's worth of frames each, and is compared with the floor frames of its own
// turns: a busy spell of the shared machine then falls on both. Update alone with 1000 orcs is
// measured too.
//
//   build/release/bench/frame_bench [ASSETS_DIR] [--frames N] [--orcs N] [--overlay] [--paused]
//   build/release/bench/frame_bench [ASSETS_DIR] [--frames N] --present [--hold]
//
// --present shows the scene with 10 orcs in a window (a display is needed; SDL_RENDER_DRIVER picks
// a renderer as it does for the game) and times, by the wall clock and by the CPU time of the whole
// process, showing one finished screen (its one copy into the window), then a whole frame drawn
// and shown as the game does it (straight into the window's own pixels where they can hold it) and
// the same frame drawn on a screen of its own and then shown; --hold then keeps showing it, for a
// screenshot, until the window is closed or the process is told to end.
//
// --overlay draws every frame with the look inside shown (F3), --paused with the game paused (its
// veil over the scene, and Update standing still), to measure what each costs.
//
// --scores URL keeps the scoreboard at URL busy while the frames are measured: every tenth frame
// announces a game (POST /api/games) and asks for the table, as a game's start does, and Update
// takes the answers as the game does; against the same run without it, what the network costs a
// frame.
//
// ASSETS_DIR defaults to ./assets; it is copied into a temporary working directory, where the game
// reads "assets/..." as it does when it runs.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <time.h>

#include "bench_arguments.h"
#include "bench_clock.h"
#include "engine/frame_route.h"
#include "engine/game_loop.h"
#include "engine/image.h"
#include "engine/window.h"
#include "game/constants.h"
#include "game/game.h"
#include "game/image_loader.h"
#include "game/orc.h"
#include "game/scoreboard.h"
#include "game/scoreboard_address.h"
#include "game/soldier.h"

namespace {

namespace fs = std::filesystem;

constexpr double frameBudgetMs = 1000.0 / engine::TicksPerSecond;
// Frames between two resets of the scene: short enough that no dying orc is removed and no orc
// reaches the soldier, so every frame shows the crowd it is labelled with.
constexpr int framesPerScene = 30;

// The crowds measured, each against the floor.
constexpr std::array crowds = {0, 10, 100, 1000};

constexpr const char* usage =
    "usage: frame_bench [ASSETS_DIR] [--frames N] [--orcs 0|10|100|1000] [--overlay] [--paused]\n"
    "                   [--scores URL]\n"
    "       frame_bench [ASSETS_DIR] [--frames N] --present [--hold]\n";

struct Figures {
    double medianMs = 0;
    double p99Ms = 0;
};

Figures summarise(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double share) {
        const size_t index = static_cast<size_t>(share * static_cast<double>(samples.size() - 1));
        return samples[index];
    };
    return {at(0.5), at(0.99)};
}

[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "frame_bench: %s\n", what.c_str());
    std::exit(1);
}

// The soldier and the background as start-up makes them, without sound (no players, no music).
std::unique_ptr<game::Game> newGame() {
    auto game = std::make_unique<game::Game>();
    auto background = game::loadImageFromFile("assets/background.png");
    if (!background) {
        die(background.error().Text());
    }
    game->backgroundImage = std::move(*background);
    auto soldier = aseprite::LoadFile("assets/Soldier.aseprite");
    if (!soldier) {
        die(soldier.error().Text());
    }
    game->asepriteFile = std::move(*soldier);
    auto sprite = game->asepriteFile.GetFrameImage(0).and_then(game::imageFromPicture);
    if (!sprite) {
        die(sprite.error().Text());
    }
    game->soldierSprite = std::move(*sprite);
    for (const aseprite::Tag& tag : game->asepriteFile.Tags) {
        if (tag.Name == "Idle") {
            game->idleFrameStart = tag.FromFrame;
            game->idleFrameEnd = tag.ToFrame;
        }
    }
    return game;
}

// The soldier idle at the centre with full health; no spawn during the measurement.
void resetSoldier(game::Game& game) {
    game.currentFrame = game.idleFrameStart;
    game.frameDuration = game::animationFrameSeconds;
    game.frameTimer = 0;
    game.positionX = 0;
    game.playerState = game::PlayerStateAlive;
    game.playerHealth = game::soldierFullHealth;
    game.isWalking = game.isAttacking = false;
    game.flashVisible = true;
    game.spawnTimer = 0;
    game.spawnInterval = 1e9;
}

// Orc i of n: spread over both sides of the field from 200 to 900 pixels from the soldier (some
// partly off screen), every fifth hurt, every seventh dying, every eleventh flashing after death.
void resetOrc(game::Orc& orc, int i, int n) {
    const double share = n > 1 ? static_cast<double>(i / 2) / ((n - 1) / 2 + 1) : 0;
    const double distance = 200 + 700 * share;
    orc.positionX = i % 2 == 0 ? -distance : distance;
    orc.state = game::OrcStateIdle;  // so that setState below always takes effect
    orc.setState(game::OrcStateWalk);
    orc.health = orc.maxHealth;
    orc.knockbackX = 0;
    orc.hurtTimer = orc.deathTimer = orc.flashTimer = 0;
    orc.flashVisible = true;
    orc.flashCount = 0;
    orc.shouldRemove = false;
    orc.facingLeft = orc.positionX > 0;
    if (i % 11 == 10) {
        orc.setState(game::OrcStateDeath);
        orc.deathTimer = 0;
        orc.flashTimer = 0.05;
    } else if (i % 7 == 6) {
        orc.setState(game::OrcStateDeath);
        orc.deathTimer = 2;
    } else if (i % 5 == 4) {
        orc.TakeDamage(0);
    }
    // Frame advances spread over the ticks, as a crowd that arrived over time has them (set last:
    // a change of state restarts the timer).
    orc.frameTimer = game::animationFrameSeconds * (i % 7) / 7;
}

void resetScene(game::Game& game) {
    resetSoldier(game);
    const int n = static_cast<int>(game.orcs.size());
    for (int i = 0; i < n; ++i) {
        resetOrc(*game.orcs[static_cast<size_t>(i)], i, n);
    }
}

void addOrcs(game::Game& game, int count) {
    while (static_cast<int>(game.orcs.size()) < count) {
        auto orc = game::NewOrc(0, game::groundOffsetY);
        if (!orc) {
            die(orc.error().Text());
        }
        game.orcs.push_back(std::move(*orc));
    }
}

// Times `frame` over `frames` frames into `samples`, resetting the scene (untimed) every
// framesPerScene.
void timeFrames(game::Game& game, int frames, const std::function<void()>& frame,
                std::vector<double>& samples) {
    for (int i = 0; i < frames; ++i) {
        if (i % framesPerScene == 0) {
            resetScene(game);
        }
        const double start = bench::NowMs();
        frame();
        samples.push_back(bench::NowMs() - start);
    }
}

Figures measure(game::Game& game, int frames, const std::function<void()>& frame) {
    std::vector<double> samples;
    timeFrames(game, frames, frame, samples);
    return summarise(std::move(samples));
}

// Times `floorFrame` and `sceneFrame` in turns, framesPerScene frames each, `frames` of each in
// all.
std::pair<Figures, Figures> measureInTurns(game::Game& game, int frames,
                                           const std::function<void()>& floorFrame,
                                           const std::function<void()>& sceneFrame,
                                           std::vector<double>& allFloorSamples) {
    std::vector<double> floorSamples, sceneSamples;
    for (int done = 0; done < frames; done += framesPerScene) {
        timeFrames(game, framesPerScene, floorFrame, floorSamples);
        timeFrames(game, framesPerScene, sceneFrame, sceneSamples);
    }
    allFloorSamples.insert(allFloorSamples.end(), floorSamples.begin(), floorSamples.end());
    return {summarise(std::move(floorSamples)), summarise(std::move(sceneSamples))};
}

void print(const char* name, const Figures& figures, const Figures& floor) {
    std::printf(
        "%-28s median %7.3f ms (%6.2fx floor, %5.2fx budget)   p99 %7.3f ms (%6.2fx "
        "floor, %5.2fx budget)\n",
        name, figures.medianMs, figures.medianMs / floor.medianMs, figures.medianMs / frameBudgetMs,
        figures.p99Ms, figures.p99Ms / floor.p99Ms, figures.p99Ms / frameBudgetMs);
}

fs::path workingCopy(const fs::path& assets) {
    if (!fs::is_directory(assets)) {
        die("no assets directory at " + assets.string() + " (run from the repository root)");
    }
    const fs::path work = fs::temp_directory_path() / ("frame_bench." + std::to_string(getpid()));
    fs::create_directories(work);
    fs::copy(assets, work / "assets", fs::copy_options::recursive);
    return work;
}

double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

bool windowClosed() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            return true;
        }
    }
    return false;
}

// Wall-clock and process-CPU figures of `step` done `frames` times (fewer if the window closes).
struct Timings {
    Figures wall, cpu;
};

Timings timeInWindow(int frames, const std::function<void()>& step) {
    std::vector<double> wall, cpu;
    for (int i = 0; i < frames && !windowClosed(); ++i) {
        const double cpuStart = processCpuMs();
        const Uint64 start = SDL_GetPerformanceCounter();
        step();
        wall.push_back(1e3 * static_cast<double>(SDL_GetPerformanceCounter() - start) /
                       static_cast<double>(SDL_GetPerformanceFrequency()));
        cpu.push_back(processCpuMs() - cpuStart);
    }
    return {summarise(std::move(wall)), summarise(std::move(cpu))};
}

void printTimings(const char* what, const Timings& t) {
    std::printf("%s: wall median %.3f ms (p99 %.3f), process CPU median %.3f ms (p99 %.3f)\n", what,
                t.wall.medianMs, t.wall.p99Ms, t.cpu.medianMs, t.cpu.p99Ms);
}

void mustShow(const quell::Status& shown) {
    if (!shown) {
        die(shown.error().Text());
    }
}

// Shows the scene `frames` times each way and prints what each costs.
void presentInWindow(game::Game& game, engine::Image& screen, int frames, bool hold) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        die(std::string("no video: ") + SDL_GetError());
    }
    auto window =
        engine::detail::OpenWindow({game::screenWidth, game::screenHeight}, "frame_bench");
    if (!window) {
        die(window.error().Text());
    }
    addOrcs(game, 10);
    resetScene(game);
    screen.Fill({0, 0, 0, 255});
    game.Draw(screen, {});
    SDL_RendererInfo info{};
    const std::string way = window->renderer == nullptr ? "the window's own pixels"
                            : SDL_GetRendererInfo(window->renderer, &info) == 0 ? info.name
                                                                                : "a renderer";
    const Timings shown =
        timeInWindow(frames, [&] { mustShow(engine::detail::Present(*window, screen)); });
    printTimings(("showing a finished 1536x1024 screen through " + way).c_str(), shown);
    std::unique_ptr<engine::Image> kept;
    const Timings asTheGame =
        timeInWindow(frames, [&] { mustShow(engine::detail::DrawFrame(game, {}, *window, kept)); });
    printTimings("a whole frame drawn and shown as the game does it", asTheGame);
    const Timings throughCopy = timeInWindow(frames, [&] {
        screen.Fill({0, 0, 0, 255});
        game.Draw(screen, {});
        mustShow(engine::detail::Present(*window, screen));
    });
    printTimings("the same frame drawn on a screen of its own, then shown", throughCopy);
    std::fflush(stdout);
    while (hold && !windowClosed()) {
        (void)engine::detail::Present(*window, screen);
        SDL_Delay(16);
    }
    engine::detail::CloseWindow(*window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path assets = "assets";
    bool assetsGiven = false;
    int frames = 600;
    int onlyOrcs = -1;  // --orcs N: that crowd alone (for profiling)
    bool present = false, hold = false, overlay = false, paused = false;
    std::string scores;
    bench::Arguments args(argc, argv, "frame_bench", usage);
    while (args.Next()) {
        const std::string arg = args.Word();
        if (arg == "--frames") {
            frames = args.NumberAfter(arg, framesPerScene);
        } else if (arg == "--orcs") {
            onlyOrcs = args.NumberAfter(arg, 0);
            if (std::find(crowds.begin(), crowds.end(), onlyOrcs) == crowds.end()) {
                args.Refuse("--orcs must be one of the crowds measured: 0, 10, 100 or 1000");
            }
        } else if (arg == "--present") {
            present = true;
        } else if (arg == "--hold") {
            hold = true;
        } else if (arg == "--overlay") {
            overlay = true;
        } else if (arg == "--paused") {
            paused = true;
        } else if (arg == "--scores") {
            if (!args.Next() || !game::ScoreboardAddress(args.Word())) {
                args.Refuse(std::string(game::scoreboardAddressNeeded));
            }
            scores = *game::ScoreboardAddress(args.Word());
        } else {
            args.MustBeAName(assetsGiven, "assets folder");
            assets = arg;
            assetsGiven = true;
        }
    }
    const fs::path work = workingCopy(fs::absolute(assets));
    fs::current_path(work);

    auto game = newGame();
    game->overlayShown = overlay;
    game->paused = paused;
    if (!scores.empty()) {
        game->scoreboard = game::OpenScoreboard(scores, "");
    }
    auto screen = engine::Image::Blank(game::screenWidth, game::screenHeight);
    if (present) {
        presentInWindow(*game, *screen, frames, hold);
        fs::current_path(work.parent_path());
        fs::remove_all(work);
        return 0;
    }
    const engine::Color black{0, 0, 0, 255};

    const auto backgroundOnly = [&] {
        screen->Fill(black);
        screen->DrawImage(*game->backgroundImage, engine::GeoM{});
    };
    int framesDrawn = 0;
    const auto wholeFrame = [&] {
        if (game->scoreboard && framesDrawn++ % 10 == 0) {
            game::ScoreGameStarted(*game);
        }
        (void)game->Update();
        screen->Fill(black);
        game->Draw(*screen, {});
    };

    std::printf("drawn on the CPU, 1536x1024, %s each, timed by %s; budget %.1f ms%s%s\n",
                bench::Counted(frames, "frame").c_str(), bench::ClockName(), frameBudgetMs,
                overlay ? "; the overlay shown" : "", paused ? "; paused" : "");
    if (game->scoreboard) {
        std::printf("the scoreboard at %s asked twice every tenth frame\n", scores.c_str());
    }
    measure(*game, framesPerScene, backgroundOnly);  // warm-up
    std::vector<double> allFloorSamples;
    for (int orcs : crowds) {
        if (onlyOrcs >= 0 && orcs != onlyOrcs) {
            continue;
        }
        addOrcs(*game, orcs);
        measure(*game, framesPerScene, wholeFrame);
        const auto [floor, scene] =
            measureInTurns(*game, frames, backgroundOnly, wholeFrame, allFloorSamples);
        const std::string name = "Update+Draw, " + std::to_string(orcs) + " orcs";
        print(name.c_str(), scene, floor);
    }
    const Figures floor = summarise(std::move(allFloorSamples));
    print("floor (background only)", floor, floor);
    if (onlyOrcs < 0) {
        const Figures update = measure(*game, frames, [&] { (void)game->Update(); });
        std::printf(
            "%-28s median %7.3f ms (%5.2fx budget, target 0.25x)   p99 %7.3f ms (%5.2fx "
            "budget)\n",
            "Update alone, 1000 orcs", update.medianMs, update.medianMs / frameBudgetMs,
            update.p99Ms, update.p99Ms / frameBudgetMs);
    }

    fs::current_path(work.parent_path());
    fs::remove_all(work);
    return 0;
}
