// Players over SDL_mixer: the music loop streams through Mix_Music (looped by the decoder itself,
// which joins the ends sample-exactly for MP3s with a LAME/Info tag); an effect is decoded whole
// into a Mix_Chunk and owns one mixer channel, its single voice.
#include <algorithm>
#include <cmath>

#include "common/format.h"
#include "engine/audio.h"
#include "engine/audio_internal.h"

namespace engine {

struct SoundPlayer::Impl {
    std::unique_ptr<SoundStream> stream;
    Mix_Music* music = nullptr;  // the music loop's decoder
    Mix_Chunk* chunk = nullptr;  // an effect's samples
    int channel = -1;
    int volume = MIX_MAX_VOLUME;
    bool atStart = true;  // not playing, and the next Play starts from the beginning
    bool closed = false;

    bool playing() const {
        if (closed || !detail::AudioOutputOpen()) {
            return false;
        }
        return music != nullptr ? Mix_PlayingMusic() != 0 : Mix_Playing(channel) != 0;
    }

    void stop() {
        if (!detail::AudioOutputOpen()) {
            return;
        }
        if (music != nullptr) {
            detail::ExpectMusic(false, {});
            Mix_HaltMusic();
        } else if (chunk != nullptr) {
            Mix_HaltChannel(channel);
        }
    }
};

namespace {

// The process has one music loop: SDL_mixer plays one Mix_Music at a time.
bool musicPlayerExists = false;

// The stream's file from its start, for a decoder.
quell::Result<SDL_RWops*> rewound(SoundStream& stream) {
    SDL_RWops* rwops = stream.File().impl().rwops;
    if (rwops == nullptr || SDL_RWseek(rwops, 0, RW_SEEK_SET) < 0) {
        return quell::Fail("the sound file is not open");
    }
    return rwops;
}

// The music loop streams: a decoder that reads the file as it plays.
quell::Result<Mix_Music*> streamingDecoder(SoundStream& stream) {
    auto rwops = rewound(stream);
    if (!rwops) {
        return quell::Fail(rwops.error());
    }
    Mix_Music* music = Mix_LoadMUSType_RW(*rwops, MUS_MP3, 0);
    if (music == nullptr) {
        return quell::Fail(quell::Format("mp3: %s", Mix_GetError()));
    }
    return music;
}

// Effects are short: decoded once, they restart instantly and never touch the file again.
quell::Result<Mix_Chunk*> decodeWhole(SoundStream& stream) {
    auto rwops = rewound(stream);
    if (!rwops) {
        return quell::Fail(rwops.error());
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(*rwops, 0);
    if (chunk == nullptr) {
        return quell::Fail(quell::Format("mp3: %s", Mix_GetError()));
    }
    return chunk;
}

}  // namespace

SoundPlayer::SoundPlayer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

quell::Result<std::unique_ptr<SoundPlayer>> SoundPlayer::Create(
    AudioContext& context, std::unique_ptr<SoundStream> stream) {
    if (!stream) {
        return quell::Fail("no stream to play");
    }
    if (!detail::AudioOutputOpen()) {
        return quell::Fail("the audio output is closed");
    }
    auto impl = std::make_unique<Impl>();
    if (stream->IsLoop()) {
        if (musicPlayerExists) {
            return quell::Fail("only one music loop can play at a time");
        }
        auto music = streamingDecoder(*stream);
        if (!music) {
            return quell::Fail(music.error());
        }
        impl->music = *music;
        musicPlayerExists = true;
    } else {
        auto chunk = decodeWhole(*stream);
        if (!chunk) {
            return quell::Fail(chunk.error());
        }
        impl->chunk = *chunk;
        impl->channel = context.ClaimChannel();
    }
    impl->stream = std::move(stream);
    return std::make_unique<SoundPlayer>(std::move(impl));
}

SoundPlayer::~SoundPlayer() {
    impl_->stop();
    if (impl_->music != nullptr) {
        Mix_FreeMusic(impl_->music);
        musicPlayerExists = false;
    }
    if (impl_->chunk != nullptr) {
        Mix_FreeChunk(impl_->chunk);
    }
}

void SoundPlayer::SetVolume(double volume) {
    const double gain = std::isnan(volume) ? 0 : std::clamp(volume, 0.0, 1.0);
    impl_->volume = static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
    if (impl_->closed || !detail::AudioOutputOpen()) {
        return;
    }
    if (impl_->music != nullptr) {
        Mix_VolumeMusic(impl_->volume);
    } else {
        Mix_Volume(impl_->channel, impl_->volume);
    }
}

void SoundPlayer::Play() {
    Impl& p = *impl_;
    if (p.closed || p.playing() || !p.atStart || !detail::AudioOutputOpen()) {
        return;
    }
    if (p.music != nullptr) {
        Mix_VolumeMusic(p.volume);
        if (Mix_PlayMusic(p.music, -1) != 0) {
            return;  // the run loop hears of a music that does not play
        }
        detail::ExpectMusic(true, p.stream->File().Path());
    } else {
        Mix_Volume(p.channel, p.volume);
        if (Mix_PlayChannel(p.channel, p.chunk, 0) < 0) {
            return;
        }
    }
    p.atStart = false;
    ++starts_;
}

void SoundPlayer::Rewind() {
    Impl& p = *impl_;
    if (p.closed) {
        return;
    }
    if (!p.playing()) {
        p.atStart = true;
        return;
    }
    if (p.music != nullptr) {
        Mix_RewindMusic();
    } else {
        Mix_PlayChannel(p.channel, p.chunk, 0);
    }
    ++starts_;
}

bool SoundPlayer::IsPlaying() const {
    return impl_->playing();
}

void SoundPlayer::CloseFile() {
    Impl& p = *impl_;
    p.stop();
    if (p.music != nullptr) {
        // The decoder reads the file: it goes first.
        Mix_FreeMusic(p.music);
        p.music = nullptr;
        musicPlayerExists = false;
    }
    p.closed = true;
    p.stream->File().Close();
}

}  // namespace engine
