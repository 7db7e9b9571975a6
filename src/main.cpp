// Quellbrook: start the game, run it until the window closes, and exit with the status the game's
// end calls for. A fatal start-up failure or an error from the run loop logs one line and exits 1.
#include "engine/console.h"
#include "engine/game_loop.h"
#include "engine/log.h"
#include "game/sound.h"
#include "game/startup.h"

int main() {
    engine::DetachOwnConsole();
    engine::SetWindowSize(game::screenWidth, game::screenHeight);
    engine::SetWindowTitle(game::windowTitle);

    auto started = game::StartUp();
    if (!started) {
        engine::Fatal("%s", started.error().Text().c_str());
    }
    game::Game& game = **started;

    if (auto run = engine::RunGame(game); !run) {
        engine::Fatal("%s", run.error().Text().c_str());
    }
    game::CloseSoundFiles(game);
    return 0;
}
