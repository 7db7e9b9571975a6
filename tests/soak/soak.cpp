// A long headless game: a scripted soldier walks to and fro and swings his sword while orcs
// arrive at the fastest spawn rate, and his health is given back whenever the next touch would
// kill him, so the game never ends. One soldier cannot keep up with an orc every half second (a
// crowd keeps him hurt), so blows from outside, through the orcs' own TakeDamage, strike down every
// orc that arrives while `crowdLimit` older ones still live: it dies at the edge of the field and
// leaves by the game's own removal, while the older ones reach the soldier and fight him. An orc
// that touches him as soon as he recovers would keep him hurt for good, so while he is hurt the
// blows strike every orc. Every kill makes later orcs faster, without bound: a few hundred kills
// on, they would outrun the sword, so the kill count starts over every `killsPerRound` kills, as
// if a new game began. Every report prints the resident memory and the time per tick of the ticks
// since the last report; both must stay flat however long the game runs. Leaks show at exit (the
// game is released before it), under LeakSanitizer. Usage: soak TICKS [TICKS_PER_REPORT], run
// where assets/ lies. Exit status 1: the game went wrong.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_loop.h"
#include "game/constants.h"
#include "game/controls.h"
#include "game/rules.h"
#include "game/soldier.h"
#include "game/sound.h"
#include "game/spawn_schedule.h"
#include "game/startup.h"

namespace {

constexpr size_t crowdLimit = 1;
constexpr int64_t killsPerRound = 200;
// Far more orcs than the crowd limit lets live: a growing list means orcs that are never removed.
constexpr size_t maxOrcs = 100;
constexpr double edgeMargin = 500;
constexpr int64_t swingTicks = 240;
// The first orcs take about 400 ticks to reach the sword (the first kill comes at tick 406); a
// shorter soak could not tell a sword that never hits from one that had no chance to.
constexpr int64_t minimumTicks = 600;
constexpr int64_t restTicks = 20;
constexpr int64_t ticksPerDrawnFrame = 1536;

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096 / (1024.0 * 1024.0);
}

// Turns to the nearest living orc and swings, and walks back toward the middle when near an edge:
// pressed against an edge, a crowd that touches him in every tick keeps him hurt for good.
game::Controls scriptedControls(const game::Game& game, int64_t tick) {
    const game::Orc* nearest = nullptr;
    for (const auto& orc : game.orcs) {
        if (orc->IsAlive() &&
            (nearest == nullptr || std::abs(orc->positionX - game.positionX) <
                                       std::abs(nearest->positionX - game.positionX))) {
            nearest = orc.get();
        }
    }
    bool left = false, right = false;
    if (game.positionX > edgeMargin) {
        left = true;
    } else if (game.positionX < -edgeMargin) {
        right = true;
    } else if (nearest != nullptr) {
        const bool orcOnLeft = nearest->positionX < game.positionX;
        left = orcOnLeft && !game.facingLeft;
        right = !orcOnLeft && game.facingLeft;
    }
    // Let go of the sword now and then, so that attacks end and start again.
    return {
        .walkLeft = left, .walkRight = right, .swing = tick % swingTicks < swingTicks - restTicks};
}

void thinTheCrowd(game::Game& game) {
    size_t living = 0;
    for (const auto& each : game.orcs) {
        game::Orc& orc = *each;
        if (orc.IsAlive() && (++living > crowdLimit || game.playerState == game::PlayerStateHurt)) {
            orc.TakeDamage(orc.positionX + 1);
        }
    }
}

std::vector<const game::Orc*> livingOrcs(const game::Game& game) {
    std::vector<const game::Orc*> living;
    for (const auto& orc : game.orcs) {
        if (orc->IsAlive()) {
            living.push_back(orc.get());
        }
    }
    return living;
}

// Only the sword kills inside a tick; an orc that died in it was alive before it.
int64_t swordKills(const game::Game& game, const std::vector<const game::Orc*>& livingBefore) {
    int64_t kills = 0;
    for (const auto& orc : game.orcs) {
        if (!orc->IsAlive() &&
            std::find(livingBefore.begin(), livingBefore.end(), orc.get()) != livingBefore.end()) {
            ++kills;
        }
    }
    return kills;
}

bool gameIsSane(const game::Game& game, std::string& problem) {
    if (game.orcs.size() > maxOrcs) {
        problem = std::to_string(game.orcs.size()) + " orcs on the field";
    } else if (game.playerHealth <= 0 || game.playerState == game::PlayerStateDying) {
        problem = "the soldier died although his health was given back";
    } else if (std::abs(game.positionX) > game::soldierPositionLimit) {
        problem = "the soldier left the screen: x " + std::to_string(game.positionX);
    }
    return problem.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::atoll(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: %s TICKS [TICKS_PER_REPORT]   (TICKS at least %lld)\n",
                     argv[0], static_cast<long long>(minimumTicks));
        return 2;
    }
    if (std::atoll(argv[1]) < minimumTicks) {
        std::fprintf(stderr,
                     "%s: %lld is too few ticks: the first orcs need about 400 ticks to reach the "
                     "soldier's sword, so a soak is at least %lld ticks long\n",
                     argv[0], std::atoll(argv[1]), static_cast<long long>(minimumTicks));
        return 2;
    }
    const int64_t ticks = std::atoll(argv[1]);
    const int64_t reportEvery =
        argc > 2 ? std::atoll(argv[2]) : std::min<int64_t>(100000, ticks / 5);

    auto started = game::StartUp();
    if (!started) {
        std::fprintf(stderr, "%s\n", started.error().Text().c_str());
        return 1;
    }
    std::unique_ptr<game::Game> game = std::move(*started);
    game->spawnInterval = game::spawnIntervalFloor;
    auto screen = engine::Image::Blank(game::screenWidth, game::screenHeight);

    // One word a column, so that no heading seems to stand over its neighbours' numbers too.
    std::printf("%10s %8s %12s %6s %8s %12s\n", "tick", "RSS_MB", "us_per_tick", "orcs", "killed",
                "by_sword");
    std::printf("%10d %8.1f %12s %6zu %8d %12d\n", 0, residentMegabytes(), "-", game->orcs.size(),
                0, 0);
    auto since = std::chrono::steady_clock::now();
    std::string problem;
    int64_t killedBySword = 0;
    int64_t killedInEarlierRounds = 0;
    for (int64_t tick = 1; tick <= ticks; ++tick) {
        const game::Controls controls = scriptedControls(*game, tick);
        if (game->playerHealth <= game::touchDamage) {
            game->playerHealth = game::soldierFullHealth;
        }
        const std::vector<const game::Orc*> livingBefore = livingOrcs(*game);
        (void)game->UpdateWith(controls);
        killedBySword += swordKills(*game, livingBefore);
        thinTheCrowd(*game);
        if (game->orcsKilled >= killsPerRound) {
            killedInEarlierRounds += game->orcsKilled;
            game->orcsKilled = 0;
        }
        // A drawn frame now and then, so the drawing of every kind of orc state runs too.
        if (tick % ticksPerDrawnFrame == 0) {
            game->Draw(*screen, {});
        }
        if (!gameIsSane(*game, problem)) {
            std::fprintf(stderr, "tick %lld: %s\n", static_cast<long long>(tick), problem.c_str());
            return 1;
        }
        if (tick % reportEvery == 0 || tick == ticks) {
            const auto now = std::chrono::steady_clock::now();
            const auto elapsed = std::chrono::duration<double, std::micro>(now - since).count();
            const int64_t counted = tick % reportEvery == 0 ? reportEvery : tick % reportEvery;
            std::printf("%10lld %8.1f %12.1f %6zu %8lld %12lld\n", static_cast<long long>(tick),
                        residentMegabytes(), elapsed / static_cast<double>(counted),
                        game->orcs.size(),
                        static_cast<long long>(killedInEarlierRounds + game->orcsKilled),
                        static_cast<long long>(killedBySword));
            std::fflush(stdout);
            since = now;
        }
    }
    if (killedBySword == 0) {
        std::fprintf(stderr, "the soldier's sword killed no orc in %lld ticks\n",
                     static_cast<long long>(ticks));
        return 1;
    }
    game::CloseSoundFiles(*game);
    return 0;
}
