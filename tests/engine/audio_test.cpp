// Sound on SDL's dummy driver (real time, no output) and disk driver (real time, written to a
// raw file that the tests analyse). Test sounds are made here with sox and lame, never taken from
// the game's assets. Each capture test lasts a few seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/process_exit.h"
#include "sound_media.h"

namespace {

using engine::AudioContext;
using engine::SoundFile;
using engine::SoundPlayer;
using engine::SoundStream;

constexpr int sampleRate = 44100;

// Real-time sleep: the dummy driver mixes on its own thread at the real rate, so waits like these
// are what let playback advance or reach its end.
void sleepSeconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

class AudioTest : public ::testing::Test {
  protected:
    // Every test here makes its sounds with sox and lame, so without them the whole fixture is
    // skipped rather than failed.
    void SetUp() override {
        if (!quell_test::SoundMedia::Available()) {
            GTEST_SKIP() << "sox and lame make the test sounds; install them";
        }
        // The dummy driver lets a context open with no device and no output; overwriting any
        // inherited value keeps a host's driver setting from leaking in.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // Opening and decoding are the two ways a sound can fail. An open failure is passed back as
    // the result's error, so its text is the one checked for the missing file below.
    static quell::Result<std::unique_ptr<SoundStream>> decode(const std::string& path) {
        auto file = SoundFile::Open(path);
        if (!file) {
            return quell::Fail(file.error());
        }
        return SoundStream::DecodeMp3(std::move(*file));
    }

    // Failures are recorded as non-fatal expectations carrying the error text, and nullptr is
    // returned. Callers must therefore check the pointer before using it. `loop` wraps the decoded
    // stream so it restarts at its end.
    static std::unique_ptr<SoundPlayer> player(AudioContext& context, const std::string& path,
                                               bool loop) {
        auto stream = decode(path);
        EXPECT_TRUE(stream) << stream.error().Text();
        if (!stream) {
            return nullptr;
        }
        auto made = SoundPlayer::Create(
            context, loop ? SoundStream::Loop(std::move(*stream)) : std::move(*stream));
        EXPECT_TRUE(made) << made.error().Text();
        return made ? std::move(*made) : nullptr;
    }

    quell_test::SoundMedia media;
};

TEST_F(AudioTest, FilesThatAreNotWholeMp3sFailToDecode) {
    auto context = AudioContext::Open(sampleRate);
    ASSERT_TRUE(context) << context.error().Text();
    // A one-second 441 Hz tone that decodes. The failing cases below are cut from it or damaged
    // copies of it.
    const auto good = quell_test::SoundMedia::Read(media.Tone("good.mp3", 1, 441));
    std::vector<uint8_t> randomBytes(good.size());
    // A fixed seed makes the random file and the damaged bytes the same on every run.
    std::mt19937 random(7);
    for (auto& byte : randomBytes) {
        byte = static_cast<uint8_t>(random());
    }
    auto damaged = good;
    // The damage starts at byte 3000, exactly where the 'cut inside a later frame' case ends. The
    // file is whole up to there and garbled only after it, which separates 'damaged' from 'cut
    // short'.
    for (size_t i = 3000; i < 3400; ++i) {
        damaged[i] = static_cast<uint8_t>(random());
    }
    const auto wav = quell_test::SoundMedia::Read(media.Wave("tone.wav", 0.5, 441));
    const std::string png = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    } const cases[] = {
        {"empty", {}, "mp3: the file is empty"},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, "mp3: not MPEG audio"},
        {"a WAV file", wav, "mp3: not MPEG audio"},
        {"a PNG header", std::vector<uint8_t>(png.begin(), png.end()), "mp3: not MPEG audio"},
        {"random bytes", randomBytes, "mp3: not MPEG audio"},
        {"cut inside the first frame", {good.begin(), good.begin() + 100}, "mp3: cut short"},
        {"cut inside a later frame", {good.begin(), good.begin() + 3000}, "mp3: cut short"},
        {"cut at half its length",
         {good.begin(), good.begin() + good.size() / 2},
         "mp3: cut short"},
        {"garbage in the middle", damaged, "mp3: damaged"},
    };
    // Every case reuses the same file name. `rfind(says, 0) == 0` is a prefix test, so only the
    // start of the message is fixed and any detail after it may vary.
    for (const Case& c : cases) {
        auto stream = decode(media.Write("bad.mp3", c.bytes));
        ASSERT_FALSE(stream) << c.name;
        EXPECT_EQ(stream.error().Text().rfind(c.says, 0), 0u)
            << c.name << ": " << stream.error().Text();
    }

    auto missing = SoundFile::Open((media.Dir() / "missing.mp3").string());
    ASSERT_FALSE(missing);
    // A missing file fails at Open, not at decoding. Its message is 'open', the path, then the
    // system's error text.
    EXPECT_EQ(missing.error().Text(),
              "open " + (media.Dir() / "missing.mp3").string() + ": No such file or directory");
}

TEST_F(AudioTest, Mp3sOfEveryCommonKindDecode) {
    auto context = AudioContext::Open(sampleRate);
    ASSERT_TRUE(context) << context.error().Text();
    // These differ only in the lame options and in the source rate and channel count given to
    // each. The test only checks that each one decodes, not what it sounds like.
    const std::string files[] = {
        media.Tone("cbr.mp3", 0.5, 441),
        media.Tone("vbr.mp3", 0.5, 441, 44100, 0.5, 2, "-V2"),
        media.Tone("tagged.mp3", 0.5, 441, 44100, 0.5, 2,
                   "-b 128 --tt Title --ta Someone --add-id3v2"),
        media.Tone("mono22k.mp3", 0.5, 441, 22050, 0.5, 1, "-b 64"),
        media.Tone("rate48k.mp3", 0.5, 1000, 48000),
        media.Tone("untagged.mp3", 0.5, 441, 44100, 0.5, 2, "-t"),
    };
    for (const std::string& file : files) {
        auto stream = decode(file);
        EXPECT_TRUE(stream) << file << ": " << stream.error().Text();
    }
}

// Polls every 10 ms. The final check after the deadline counts a condition that became true during
// the last sleep.
bool waitUntil(const std::function<bool()>& condition, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) {
            return true;
        }
        sleepSeconds(0.01);
    }
    return condition();
}

TEST_F(AudioTest, EffectPlayerPlaysOnceAndRestartsOnRewind) {
    auto context = AudioContext::Open(sampleRate);
    ASSERT_TRUE(context) << context.error().Text();
    // A 0.3 s effect, so the two-second wait below leaves ample time for it to end.
    const auto effect = player(**context, media.Tone("effect.mp3", 0.3, 880), false);
    ASSERT_TRUE(effect);
    EXPECT_FALSE(effect->IsPlaying());

    effect->Play();
    EXPECT_TRUE(effect->IsPlaying());
    effect->Play();  // a playing player goes on unchanged
    // Starts counts beginnings of playback. Play on a playing player adds none, so it stays at 1.
    EXPECT_EQ(effect->Starts(), 1);

    effect->Rewind();  // while playing: back to the start, still playing
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->Starts(), 2);

    ASSERT_TRUE(waitUntil([&] { return !effect->IsPlaying(); }, 2));
    // An effect that reached its end is not restarted by Play. Only Rewind brings it back, which
    // is why Starts stays at 2.
    effect->Play();  // at its end, it stays there
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_EQ(effect->Starts(), 2);

    effect->Rewind();  // stopped: starts from the beginning at the next Play
    EXPECT_FALSE(effect->IsPlaying());
    effect->Play();
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->Starts(), 3);
}

TEST_F(AudioTest, MusicLoopNeverEnds) {
    auto context = AudioContext::Open(sampleRate);
    ASSERT_TRUE(context) << context.error().Text();
    const std::string music = media.Tone("music.mp3", 0.4, 441);
    const auto loop = player(**context, music, true);
    ASSERT_TRUE(loop);
    loop->SetVolume(0.3);
    loop->Play();
    sleepSeconds(1.0);  // past its end twice
    EXPECT_TRUE(loop->IsPlaying());
    loop->Play();
    EXPECT_EQ(loop->Starts(), 1);

    auto second = decode(music);
    ASSERT_TRUE(second);
    // A second looping player on the same context is refused while the first exists.
    auto other = SoundPlayer::Create(**context, SoundStream::Loop(std::move(*second)));
    EXPECT_FALSE(other) << "one music loop at a time";

    // Closing the file stops the player for good: a later Play leaves it stopped.
    loop->CloseFile();
    EXPECT_FALSE(loop->IsPlaying());
    loop->Play();
    EXPECT_FALSE(loop->IsPlaying());
}

// A desktop game should start on a machine without a sound card; a driver named in
// SDL_AUDIODRIVER is taken at its word.
TEST_F(AudioTest, WithoutASoundDeviceTheGamePlaysSilently) {
    // With no driver named, the context picks one itself. Stderr is captured to check the line it
    // logs on falling back to silence.
    unsetenv("SDL_AUDIODRIVER");
    testing::internal::CaptureStderr();
    auto context = AudioContext::Open(sampleRate);
    const std::string logged = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(context) << context.error().Text();
    // An empty reason means real output was opened, so the silent path cannot be exercised on this
    // machine.
    if ((*context)->SilentBecause().empty()) {
        GTEST_SKIP() << "this machine has a sound device";
    }
    EXPECT_NE(logged.find("No sound device ("), std::string::npos) << logged;
    EXPECT_NE(logged.find("); playing without sound\n"), std::string::npos) << logged;
    const auto effect = player(**context, media.Tone("effect.mp3", 0.2, 880), false);
    ASSERT_TRUE(effect);
    effect->Play();
    EXPECT_TRUE(effect->IsPlaying());
    // The context is destroyed before the next Open, so two contexts never exist at once.
    context->reset();

    // On this machine (no device), a named driver must make Open fail instead of falling back to
    // silence.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    auto named = AudioContext::Open(sampleRate);
    ASSERT_FALSE(named) << "the named driver must not be swapped for another";
    EXPECT_EQ(named.error().Text().rfind("cannot open the audio output: ", 0), 0u);
}

// The game-over exit comes with music and effects playing and the game still live: the audio
// thread is stopped before the process ends, so nothing crashes or reports on the way out.
TEST_F(AudioTest, ExitingWhileSoundPlaysIsClean) {
    // The threadsafe style runs the child by re-executing the test binary, so it starts without
    // the threads of earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string music = media.Tone("music.mp3", 0.5, 441);
    const std::string effect = media.Tone("effect.mp3", 0.5, 880);
    EXPECT_EXIT(
        {
            auto context = AudioContext::Open(sampleRate);
            auto loop = player(**context, music, true);
            auto cue = player(**context, effect, false);
            loop->Play();
            cue->Play();
            sleepSeconds(0.2);
            engine::Log("Game Over! Player died after killing %d orcs.", 2);
            engine::ExitProcess(0);
        },
        testing::ExitedWithCode(0), "Game Over! Player died after killing 2 orcs\\.\n$");
}

}  // namespace
