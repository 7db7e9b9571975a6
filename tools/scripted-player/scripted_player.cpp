// Plays a game with no window and no sound, giving it the controls of a script tick by tick,
// and writes its recording. Run from the folder that holds assets/:
//   scripted-player fighter|wanderer|closer FILE
// "fighter" turns to the nearest orc and swings when it is in reach, for a long game with many
// kills; "wanderer" walks to both edges and swings there, pausing on the way by P and playing on
// by P and by a click, then lets the orcs end the game; "closer" walks right and left and stops
// the game in its fourth second, as a closed window does. scripts/regenerate-replays makes
// tests/replays/ with it.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "game/controls.h"
#include "game/game.h"
#include "game/replay_ticks.h"
#include "game/replay_verify.h"
#include "game/soldier.h"
#include "game/startup.h"

namespace {

using game::Controls;

const game::Orc* nearestLivingOrc(const game::Game& game) {
    const game::Orc* nearest = nullptr;
    for (const auto& orc : game.orcs) {
        if (orc->IsAlive() &&
            (nearest == nullptr || std::abs(orc->positionX - game.positionX) <
                                       std::abs(nearest->positionX - game.positionX))) {
            nearest = orc.get();
        }
    }
    return nearest;
}

// How near the fighter lets an orc come before he swings at it, in pixels between centres: early,
// so that a stroke is under way as the orc walks into the sword (STRIKE in the environment tries
// another distance).
double strikeDistance = 500;

Controls fighter(const game::Game& game, long /*tick*/) {
    const game::Orc* orc = nearestLivingOrc(game);
    Controls controls;
    if (orc == nullptr) {
        controls.walkLeft = game.positionX > 20;
        controls.walkRight = game.positionX < -20;
        return controls;
    }
    const bool orcOnLeft = orc->positionX < game.positionX;
    const double distance = std::abs(orc->positionX - game.positionX);
    if (orcOnLeft != game.facingLeft) {
        (orcOnLeft ? controls.walkLeft : controls.walkRight) = true;  // one step turns him
    } else if (distance < strikeDistance) {
        controls.swing = true;  // the stroke lands as the orc walks into it
    }
    return controls;
}

Controls wanderer(const game::Game& game, long tick) {
    Controls controls;
    // Seconds 0-3: to the left edge; 3-5: swinging there; a pause of one second by P; then to the
    // right edge, swinging there; a pause played on by a click; then idle to the end.
    const long second = tick / 60;
    if (second < 3) {
        controls.walkLeft = true;
    } else if (second < 5) {
        controls.swing = tick % 40 < 20;
    } else if (second == 5) {
        controls.pause = tick % 60 == 0 || tick % 60 == 50 ? 1 : 0;
    } else if (second < 10) {
        controls.walkRight = game.positionX < game::soldierPositionLimit;
        controls.swing = !controls.walkRight && tick % 40 < 20;
    } else if (second == 10) {
        controls.pause = tick % 60 == 0 ? 1 : 0;
        controls.click = tick % 60 == 40 ? 1 : 0;
    } else if (second < 13) {
        controls.walkLeft = controls.walkRight = true;  // both held: he walks nowhere, facing right
    }
    return controls;
}

// Right, a breath, left, then standing until the game stops after closerTicks.
constexpr long closerTicks = 226;
Controls closer(const game::Game& /*game*/, long tick) {
    return {.walkLeft = tick >= 95 && tick < 175, .walkRight = tick >= 16 && tick < 93};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: scripted-player fighter|wanderer|closer FILE\n", stderr);
        return 2;
    }
    const std::string_view script = argv[1];
    std::function<Controls(const game::Game&, long)> player;
    long lastTick = -1;  // none: the game plays to its end
    if (script == "fighter") {
        player = fighter;
    } else if (script == "wanderer") {
        player = wanderer;
    } else if (script == "closer") {
        player = closer;
        lastTick = closerTicks;
    } else {
        std::fprintf(stderr, "unknown script: %s\n", argv[1]);
        return 2;
    }
    if (const char* distance = std::getenv("STRIKE")) {
        strikeDistance = std::atof(distance);
    }
    auto started = game::StartUp(game::StartSound::Silent);
    if (!started) {
        std::fprintf(stderr, "%s\n", started.error().Text().c_str());
        return 1;
    }
    game::Game& game = **started;
    game::StartRecording(game);
    // Counts every Update, paused or not, so that the script's pauses run in real ticks.
    for (long tick = 0; tick != lastTick; ++tick) {
        auto ran = game.UpdateWith(player(game, tick));
        if (!ran || *ran == engine::Tick::GameOver) {
            break;
        }
    }
    game::FinishRecording(game);
    auto written = replay::WriteReplayFile(argv[2], *game.recording);
    if (!written) {
        std::fprintf(stderr, "%s\n", written.error().Text().c_str());
        return 1;
    }
    std::printf("%s: %s, %s\n", argv[2], game::DescribeOutcome(game.recording->outcome).c_str(),
                replay::DescribeIdentity(*game.recording->identity).c_str());
    return 0;
}
