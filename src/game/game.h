// The one game state record and the per-tick driver. The fields are public and in a fixed order so
// that tests can set up any situation and check any field; every timer moves by tickSeconds per
// Update and nothing reads the wall clock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "aseprite/aseprite.h"
#include "engine/audio.h"
#include "engine/game_loop.h"
#include "engine/image.h"
#include "game/constants.h"
#include "game/controls.h"
#include "game/end_screen.h"
#include "game/first_screen.h"
#include "game/orc.h"
#include "game/pause.h"
#include "game/recording_file.h"
#include "game/scoreboard_handle.h"
#include "game/settings.h"
#include "replay/replay_file.h"

namespace game {

struct AssetWatch;
struct WatchedReplay;

enum PlayerState : int64_t {
    PlayerStateAlive = 0,
    PlayerStateHurt = 1,
    PlayerStateDying = 2,
    PlayerStateDead = 3,  // declared with the others; nothing enters it
};

class Game : public engine::Playable {
  public:
    Game();
    ~Game() override;

    std::unique_ptr<engine::Image> soldierSprite;
    std::unique_ptr<engine::Image> backgroundImage;
    aseprite::File asepriteFile;
    int64_t currentFrame = 0;
    double frameTimer = 0;
    double frameDuration = 0;
    int64_t idleFrameStart = 0, idleFrameEnd = 0;
    int64_t walkFrameStart = 0, walkFrameEnd = 0;
    int64_t attackFrameStart = 0, attackFrameEnd = 0;
    int64_t hurtFrameStart = 0, hurtFrameEnd = 0;
    double positionX = 0;
    bool isWalking = false;
    bool facingLeft = false;
    double walkSpeed = 0;
    bool isAttacking = false;
    PlayerState playerState = PlayerStateAlive;
    double playerHealth = 0;
    int64_t deathFrameStart = 0, deathFrameEnd = 0;
    double deathTimer = 0;
    double flashTimer = 0;
    bool flashVisible = false;
    int64_t flashCount = 0;
    std::unique_ptr<engine::AudioContext> audioContext;
    std::unique_ptr<engine::SoundPlayer> musicPlayer;
    std::unique_ptr<engine::SoundPlayer> attackPlayer;
    std::unique_ptr<engine::SoundPlayer> orcHitPlayer;
    std::unique_ptr<engine::SoundPlayer> orcDiePlayer;
    std::vector<std::unique_ptr<Orc>> orcs;
    int64_t orcPrevHealth = 0;
    int64_t orcsKilled = 0;
    double spawnTimer = 0;
    double spawnInterval = 0;
    // Null unless the game was started to watch its art files for changes (--watch).
    std::unique_ptr<AssetWatch> assetWatch;
    // The player's pause (pause.h) and the look inside (overlay.h): neither changes what a tick
    // that runs does.
    bool paused = false;
    WindowPause windowPause;
    bool overlayShown = false;
    // The soldier's controls still held since the player started this game (controls.h).
    HeldThroughStart heldThroughStart;
    // What the game remembers between runs (settings.h); the tests keep theirs nowhere.
    SettingsStore settings;
    // The ticks the sound switch's note (sound_switch.h) has left on screen.
    int64_t soundNoteTicks = 0;
    // With --play-again the first game waits on the first screen (first_screen.h) until the player
    // starts it, a game that ends shows the end screen (end_screen.h) and the process goes on;
    // without it, the game starts at once and the run ends at game over.
    bool playAgain = false;
    FirstScreen firstScreen;
    EndScreen endScreen;
    // A recording being watched: its controls move the soldier instead of the player's, whose
    // pause and look inside still work; Esc or a controller's Back stops the watching. Null when
    // the player plays.
    std::unique_ptr<WatchedReplay> watchedReplay;
    // The recording's ticks that run in each tick while one is watched (--speed): watched that
    // many times as fast.
    int watchSpeed = 1;
    // This game's recording, made tick by tick; null when it is not recorded.
    std::unique_ptr<replay::Replay> recording;
    // Where --record writes each game (recording_file.h).
    RecordTo recordTo;
    // The scoreboard the player chose (scoreboard.h); null without one, and then the game uses no
    // network at all.
    ScoreboardHandle scoreboard;

    // One tick on the player's input as the engine has it for this tick (UpdateWith).
    quell::Result<engine::Tick> Update() override;
    // One tick on these controls: the look inside, the end of a watching, the sound switch, the
    // first screen and the pause, then input, animation, death, orcs, in that order, then the art
    // files when they are watched. The first screen's ticks stand still until the player starts
    // the game or quits. A paused tick stands still and only watches the art files; a tick in
    // which the death sequence ends the game stops after the death step, and with playAgain shows
    // the end screen, whose ticks stand still until the player plays again, watches the best game
    // or quits. A game the player starts ignores the soldier's controls held through its start.
    // A recording watched gives the tick's three held soldier actions in place of the player's,
    // whose pause, look inside and click still count, runs watchSpeed of its ticks (their input,
    // animation, death and orcs steps), and ends the game in the tick after its last; stopped by
    // the player, it goes back to the end screen with playAgain, and ends the run as a quit
    // without. A tick that ran is recorded, with the held actions it used, when the game is.
    // Never fails.
    quell::Result<engine::Tick> UpdateWith(const Controls& controls);
    // The scene and whatever is on over it; `rates` are for the look inside.
    void Draw(engine::Image& screen, const engine::FrameRates& rates) override;
    std::pair<int, int> Layout(int outsideWidth, int outsideHeight) override;
    // Losing the focus or being minimised pauses the game (pause.h).
    void WindowChanged(engine::WindowChange change) override;
    // Paused, the picture stands still: the loop shows it again when what is drawn changes.
    bool PictureStandsStill() const override { return paused; }

    // The next tick that runs, on the recording watched if any, recorded when the game is; the
    // game's end when the recording or the soldier's death ends it.
    engine::Tick runNextTick(const Controls& controls);
    // The part of a tick that moves the game, once the pause has let the tick run.
    engine::Tick runTick(const Controls& controls);
    void handlePlayerInput(const Controls& controls);
    void updatePlayerAnimation();
    // Replaces soldierSprite with the picture of currentFrame; keeps it when that cannot be made.
    void composeSoldierFrame();
    // Starts the animation of the soldier's current state (dying, hurt, attacking, walking or
    // idle) again from the first frame of its range, and shows that frame.
    void restartSoldierAnimation();
    // The dying soldier's flashing; logs the game-over line and says so when it ends the game.
    engine::Tick updatePlayerDeath();
    void updateOrcLogic();
    void spawnOrc();
};

}  // namespace game
