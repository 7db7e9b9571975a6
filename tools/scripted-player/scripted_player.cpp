// Plays a game with no window and no sound, pressing the game's own keys by a script tick by tick,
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

#include "engine/input.h"
#include "game/game.h"
#include "game/replay_ticks.h"
#include "game/replay_verify.h"
#include "game/soldier.h"
#include "game/startup.h"

namespace {

using engine::Key;

// The keys one tick holds.
struct Hands {
    bool left = false;
    bool right = false;
    bool space = false;
    bool pause = false;
    bool click = false;
};

void hold(const Hands& hands) {
    engine::SetKeyPressed(Key::Left, hands.left);
    engine::SetKeyPressed(Key::Right, hands.right);
    engine::SetKeyPressed(Key::Space, hands.space);
    engine::SetKeyPressed(Key::P, hands.pause);
    engine::SetPointerPressed(hands.click);
}

const game::Orc* nearestLivingOrc(const game::Game& game) {
    const game::Orc* nearest = nullptr;
    for (const auto& orc : game.orcs) {
        if (orc->IsAlive() && (nearest == nullptr || std::abs(orc->positionX - game.positionX) <
                                                         std::abs(nearest->positionX -
                                                                  game.positionX))) {
            nearest = orc.get();
        }
    }
    return nearest;
}

// How near the fighter lets an orc come before he swings at it, in pixels between centres: early,
// so that a stroke is under way as the orc walks into the sword (STRIKE in the environment tries
// another distance).
double strikeDistance = 500;

Hands fighter(const game::Game& game, long /*tick*/) {
    const game::Orc* orc = nearestLivingOrc(game);
    Hands hands;
    if (orc == nullptr) {
        hands.left = game.positionX > 20;
        hands.right = game.positionX < -20;
        return hands;
    }
    const bool orcOnLeft = orc->positionX < game.positionX;
    const double distance = std::abs(orc->positionX - game.positionX);
    if (orcOnLeft != game.facingLeft) {
        (orcOnLeft ? hands.left : hands.right) = true;  // one step turns him
    } else if (distance < strikeDistance) {
        hands.space = true;  // the stroke lands as the orc walks into it
    }
    return hands;
}

Hands wanderer(const game::Game& game, long tick) {
    Hands hands;
    // Seconds 0-3: to the left edge; 3-5: swinging there; a pause of one second by P; then to the
    // right edge, swinging there; a pause played on by a click; then idle to the end.
    const long second = tick / 60;
    if (second < 3) {
        hands.left = true;
    } else if (second < 5) {
        hands.space = tick % 40 < 20;
    } else if (second == 5) {
        hands.pause = tick % 60 < 3 || (tick % 60 >= 50 && tick % 60 < 53);
    } else if (second < 10) {
        hands.right = game.positionX < game::soldierPositionLimit;
        hands.space = !hands.right && tick % 40 < 20;
    } else if (second == 10) {
        hands.pause = tick % 60 < 3;
        hands.click = tick % 60 >= 40 && tick % 60 < 43;
    } else if (second < 13) {
        hands.left = hands.right = true;  // both held: he walks nowhere, facing right
    }
    return hands;
}

// Right, a breath, left, then standing until the game stops after closerTicks.
constexpr long closerTicks = 226;
Hands closer(const game::Game& /*game*/, long tick) {
    Hands hands;
    hands.right = tick >= 16 && tick < 93;
    hands.left = tick >= 95 && tick < 175;
    return hands;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: scripted-player fighter|wanderer|closer FILE\n", stderr);
        return 2;
    }
    const std::string_view script = argv[1];
    std::function<Hands(const game::Game&, long)> player;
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
        hold(player(game, tick));
        auto ran = game.Update();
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
