// The game's sound: a player for each row of the sound table (sound_files.h), set up during
// start-up in the table's order, and the cue that plays an effect from its start. Each player
// owns its decoded stream and, through it, its open file.
#include "game/sound.h"

#include <array>
#include <string>

#include "common/error.h"
#include "game/data_folder.h"
#include "game/game.h"
#include "game/sound_files.h"

namespace game {
namespace {

constexpr int outputSampleRate = 44100;

// Where each sound's player lives in the Game record, in the order of soundFiles.
constexpr std::array<std::unique_ptr<engine::SoundPlayer> Game::*, soundFiles.size()> players = {
    &Game::musicPlayer, &Game::attackPlayer, &Game::orcHitPlayer, &Game::orcDiePlayer};

// Opens and decodes one file and makes its player, with the failure line of whichever step fails.
quell::Result<std::unique_ptr<engine::SoundPlayer>> makePlayer(engine::AudioContext& context,
                                                               const SoundAsset& sound) {
    const std::string name(sound.file);
    auto file = engine::SoundFile::Open(AssetPath("assets/" + name));
    if (!file) {
        return quell::Fail(quell::Error::Wrap("Failed to load " + name + ": ", file.error()));
    }
    auto stream = engine::SoundStream::DecodeMp3(std::move(*file));
    if (!stream) {
        return quell::Fail(quell::Error::Wrap("Failed to decode " + name + ": ", stream.error()));
    }
    auto player = engine::SoundPlayer::Create(
        context, sound.loops ? engine::SoundStream::Loop(std::move(*stream)) : std::move(*stream));
    if (!player) {
        return quell::Fail(quell::Error::Wrap(
            "Failed to create " + std::string(sound.playerName) + ": ", player.error()));
    }
    return player;
}

}  // namespace

quell::Status SetUpSound(Game& game) {
    auto context = engine::AudioContext::Open(outputSampleRate);
    if (!context) {
        return quell::Fail(
            quell::Error::Wrap("Failed to open the audio output: ", context.error()));
    }
    game.audioContext = std::move(*context);

    for (size_t sound = 0; sound < soundFiles.size(); ++sound) {
        auto player = makePlayer(*game.audioContext, soundFiles[sound]);
        if (!player) {
            return quell::Fail(player.error());
        }
        auto& slot = game.*players[sound];
        slot = std::move(*player);
        slot->SetVolume(soundFiles[sound].volume);
        if (soundFiles[sound].loops) {
            slot->Play();  // the music, from the start
        }
    }
    return {};
}

void CloseSoundFiles(Game& game) {
    // The last opened first.
    for (size_t sound = soundFiles.size(); sound-- > 0;) {
        if (auto& player = game.*players[sound]) {
            player->CloseFile();
        }
    }
}

void PlayCue(engine::SoundPlayer* player) {
    if (player == nullptr) {
        return;
    }
    player->Rewind();
    player->Play();
}

}  // namespace game
