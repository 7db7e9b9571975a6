// The audio output over SDL_mixer: opened at exactly the game's rate (SDL converts if the device
// differs), with a good resampler for files at other rates, and watched between frames so that a
// lost device or a decoder that gave up reaches the run loop as an error.
#include <atomic>
#include <cstring>

#include "common/format.h"
#include "engine/audio.h"
#include "engine/audio_internal.h"
#include "engine/audio_output.h"
#include "engine/log.h"
#include "engine/sdl_lifetime.h"

namespace engine {
namespace {

constexpr int bytesPerFrame = 4;         // 16-bit samples, two channels
constexpr int framesPerMixChunk = 1024;  // about 23 ms at 44100 Hz
// libsamplerate's medium quality: SDL's default resampler clicks on 48 kHz files.
constexpr const char* resamplingMode = "medium";

// Plain atomics and a fixed buffer: this state is read from the audio thread and at process exit,
// possibly after static objects have been destroyed.
struct OutputState {
    std::atomic<bool> open{false};
    std::atomic<int64_t> framesMixed{0};
    std::atomic<bool> deviceLost{false};
    std::atomic<bool> musicExpected{false};
    std::atomic<bool> muted{false};
    char musicPath[512] = {};
};

OutputState output;

// After the mixer's pass: the mix is counted, and zeroed when the sound is off (the output is
// signed 16-bit, so zero bytes are silence).
void SDLCALL finishMix(void*, Uint8* stream, int length) {
    output.framesMixed.fetch_add(length / bytesPerFrame, std::memory_order_relaxed);
    if (output.muted.load(std::memory_order_relaxed)) {
        std::memset(stream, 0, static_cast<size_t>(length));
    }
}

quell::Status openDevice(int sampleRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return quell::Fail(SDL_GetError());
    }
    if (Mix_OpenAudioDevice(sampleRate, AUDIO_S16LSB, 2, framesPerMixChunk, nullptr, 0) != 0) {
        const std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return quell::Fail(reason);
    }
    return {};
}

}  // namespace

AudioContext::AudioContext(Key, int sampleRate, std::string silentBecause)
    : sampleRate_(sampleRate), silentBecause_(std::move(silentBecause)) {}

quell::Result<std::unique_ptr<AudioContext>> AudioContext::Open(int sampleRate) {
    if (output.open) {
        return quell::Fail("the audio output is already open");
    }
    detail::QuitSdlAtExit();
    SDL_SetHint(SDL_HINT_AUDIO_RESAMPLING_MODE, resamplingMode);
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        return quell::Fail(quell::Format("MP3 decoding is not available: %s", Mix_GetError()));
    }
    const bool driverNamed = SDL_GetHint(SDL_HINT_AUDIODRIVER) != nullptr;
    std::string silentBecause;
    auto opened = openDevice(sampleRate);
    if (!opened && !driverNamed) {
        // A desktop game should still start on a machine without a sound card.
        silentBecause = opened.error().Text();
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        opened = openDevice(sampleRate);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
        if (opened) {
            Log("No sound device (%s); playing without sound", silentBecause.c_str());
        }
    }
    if (!opened) {
        return quell::Fail(
            quell::Format("cannot open the audio output: %s", opened.error().Text().c_str()));
    }
    Mix_AllocateChannels(0);
    output.framesMixed = 0;
    output.deviceLost = false;
    output.musicExpected = false;
    output.open = true;
    Mix_SetPostMix(finishMix, nullptr);
    return std::make_unique<AudioContext>(Key{}, sampleRate, std::move(silentBecause));
}

AudioContext::~AudioContext() {
    detail::StopAudioOutput();
}

int64_t AudioContext::FramesMixed() const {
    return output.framesMixed.load(std::memory_order_relaxed);
}

int AudioContext::ClaimChannel() {
    const int channel = channelsClaimed_++;
    Mix_AllocateChannels(channelsClaimed_);
    return channel;
}

void AudioContext::Pause() {
    if (!output.open) {
        return;
    }
    Mix_PauseMusic();
    Mix_Pause(-1);  // every effect channel
}

void AudioContext::Resume() {
    if (!output.open) {
        return;
    }
    Mix_ResumeMusic();
    Mix_Resume(-1);
}

void MuteSound(bool muted) {
    output.muted = muted;
}

namespace detail {

bool AudioOutputOpen() {
    return output.open;
}

void ExpectMusic(bool playing, const std::string& path) {
    if (playing) {
        std::strncpy(output.musicPath, path.c_str(), sizeof output.musicPath - 1);
    }
    output.musicExpected = playing;
}

quell::Status CheckAudioOutput() {
    if (!output.open) {
        return {};
    }
    if (output.deviceLost) {
        return quell::Fail("Audio output failed: the sound device was removed");
    }
    if (output.musicExpected && Mix_PlayingMusic() == 0) {
        return quell::Fail(quell::Format("Music stopped: the decoder could not go on reading %s",
                                         output.musicPath));
    }
    return {};
}

void NoteAudioDeviceRemoved(unsigned) {
    // SDL reports removals only for devices that are open, and the mixer's is the only one.
    if (output.open) {
        output.deviceLost = true;
    }
}

void StopAudioOutput() {
    if (!output.open.exchange(false)) {
        return;
    }
    output.musicExpected = false;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace detail
}  // namespace engine
