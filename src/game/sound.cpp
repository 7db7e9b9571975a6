// The game's sound: the music loop and the three effect players, set up during start-up in a
// fixed order (music first, so it plays while the rest of start-up runs), and the cue that plays
// an effect from its start. Each player owns its decoded stream and, through it, its open file.
#include "game/sound.h"

#include "common/error.h"
#include "game/data_folder.h"
#include "game/game.h"

namespace game {
namespace {

constexpr int outputSampleRate = 44100;
constexpr double musicVolume = 0.3;
constexpr double attackVolume = 0.5;
constexpr double orcHitVolume = 0.4;
constexpr double orcDieVolume = 0.4;

struct SoundSource {
    const char* path;
    const char* name;           // as the failure lines call the file
    const char* playerFailure;  // the failure line's prefix when the player cannot be made
};

// Opens and decodes one file and makes its player, with the failure line of whichever step fails.
quell::Result<std::unique_ptr<engine::SoundPlayer>> makePlayer(engine::AudioContext& context,
                                                               const SoundSource& source,
                                                               bool loop) {
    auto file = engine::SoundFile::Open(AssetPath(source.path));
    if (!file) {
        return quell::Fail(
            quell::Error::Wrap(std::string("Failed to load ") + source.name + ": ", file.error()));
    }
    auto stream = engine::SoundStream::DecodeMp3(std::move(*file));
    if (!stream) {
        return quell::Fail(quell::Error::Wrap(std::string("Failed to decode ") + source.name + ": ",
                                              stream.error()));
    }
    auto player = engine::SoundPlayer::Create(
        context, loop ? engine::SoundStream::Loop(std::move(*stream)) : std::move(*stream));
    if (!player) {
        return quell::Fail(quell::Error::Wrap(source.playerFailure, player.error()));
    }
    return player;
}

quell::Status setUp(Game& game, std::unique_ptr<engine::SoundPlayer>& slot,
                    const SoundSource& source, double volume, bool music) {
    auto player = makePlayer(*game.audioContext, source, music);
    if (!player) {
        return quell::Fail(player.error());
    }
    slot = std::move(*player);
    slot->SetVolume(volume);
    if (music) {
        slot->Play();
    }
    return {};
}

}  // namespace

quell::Status SetUpSound(Game& game) {
    auto context = engine::AudioContext::Open(outputSampleRate);
    if (!context) {
        return quell::Fail(
            quell::Error::Wrap("Failed to open the audio output: ", context.error()));
    }
    game.audioContext = std::move(*context);

    const SoundSource soundtrack{"assets/soundtrack.mp3", "soundtrack.mp3",
                                 "Failed to create music player: "};
    const SoundSource attack{"assets/attack.mp3", "attack.mp3",
                             "Failed to create attack sound player: "};
    const SoundSource orcHit{"assets/orc_hit.mp3", "orc_hit.mp3",
                             "Failed to create orc hit sound player: "};
    const SoundSource orcDie{"assets/orc_die.mp3", "orc_die.mp3",
                             "Failed to create orc die sound player: "};
    return setUp(game, game.musicPlayer, soundtrack, musicVolume, true)
        .and_then([&] { return setUp(game, game.attackPlayer, attack, attackVolume, false); })
        .and_then([&] { return setUp(game, game.orcHitPlayer, orcHit, orcHitVolume, false); })
        .and_then([&] { return setUp(game, game.orcDiePlayer, orcDie, orcDieVolume, false); });
}

void CloseSoundFiles(Game& game) {
    // The last opened first.
    for (engine::SoundPlayer* player : {game.orcDiePlayer.get(), game.orcHitPlayer.get(),
                                        game.attackPlayer.get(), game.musicPlayer.get()}) {
        if (player != nullptr) {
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
