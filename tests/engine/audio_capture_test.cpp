// What the speakers would get: SDL's disk driver writes the mixed output (16-bit stereo at
// 44100 Hz, in real time) to a file, which these tests read back. A tone's presence and level
// are measured with a single-frequency DFT (Goertzel) over 10 ms windows; the output frame of
// each call comes from the context's count of mixed frames.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio.h"
#include "sound_media.h"

namespace {

using engine::AudioContext;
using engine::SoundFile;
using engine::SoundPlayer;
using engine::SoundStream;

using quell_test::Capture;

constexpr int rate = quell_test::Capture::Rate;
constexpr int window = quell_test::Capture::Window;
constexpr int mixGranularity = 2 * 1024;  // a call lands in the next mixed buffer or the one after
constexpr double fullScale = 32767;

void sleepSeconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

class AudioCaptureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!quell_test::SoundMedia::Available()) {
            GTEST_SKIP() << "sox and lame make the test sounds; install them";
        }
        capturePath = (media.Dir() / "capture.raw").string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capturePath.c_str(), 1);
        auto opened = AudioContext::Open(rate);
        ASSERT_TRUE(opened) << opened.error().Text();
        context = std::move(*opened);
    }

    std::unique_ptr<SoundPlayer> player(const std::string& path, bool loop, double volume) {
        auto file = SoundFile::Open(path);
        EXPECT_TRUE(file);
        auto stream = SoundStream::DecodeMp3(std::move(*file));
        EXPECT_TRUE(stream) << stream.error().Text();
        auto made = SoundPlayer::Create(
            *context, loop ? SoundStream::Loop(std::move(*stream)) : std::move(*stream));
        EXPECT_TRUE(made) << made.error().Text();
        (*made)->SetVolume(volume);
        return std::move(*made);
    }

    // Stops the output (which completes the file) and reads what was played.
    Capture finish(std::vector<std::unique_ptr<SoundPlayer>>& players) {
        players.clear();
        context.reset();
        return Capture::Load(capturePath);
    }

    static void cue(SoundPlayer& player) {
        player.Rewind();
        player.Play();
    }

    quell_test::SoundMedia media;
    std::string capturePath;
    std::unique_ptr<AudioContext> context;
};

// 441 Hz over a one-second file is a whole number of periods, so a loop that joins its ends
// sample-exactly is one unbroken sine: any gap or skip shows as a quiet window or a shifted
// frequency.
TEST_F(AudioCaptureTest, MusicSoundsFromTheStartAtItsVolumeAndLoopsWithoutAGap) {
    std::vector<std::unique_ptr<SoundPlayer>> players;
    players.push_back(player(media.Tone("music.mp3", 1.0, 441), true, 0.3));
    players[0]->Play();
    sleepSeconds(2.6);
    const Capture capture = finish(players);

    const double expected = 0.5 * 0.3 * fullScale;
    const size_t onset = capture.FirstAbove(expected / 4);
    ASSERT_LT(onset, static_cast<size_t>(0.25 * rate)) << "the music starts at once";
    const size_t end = onset + static_cast<size_t>(2.3 * rate);  // across two loop joins
    ASSERT_LE(end, capture.Size());
    for (size_t at = onset + window; at + window <= end; at += window) {
        const double level = capture.Peak(at, window);
        ASSERT_NEAR(level / expected, 1.0, 0.08)
            << "at " << static_cast<double>(at - onset) / rate << " s after the start";
    }
    EXPECT_NEAR(capture.Frequency(onset + window, end), 441.0, 0.3);
}

TEST_F(AudioCaptureTest, EffectCuesAddToTheMusicAndRestartTheEffect) {
    std::vector<std::unique_ptr<SoundPlayer>> players;
    players.push_back(player(media.Tone("music.mp3", 1.0, 441), true, 0.3));
    players.push_back(player(media.Tone("effect.mp3", 0.4, 1000), false, 0.5));
    SoundPlayer& music = *players[0];
    SoundPlayer& effect = *players[1];
    music.Play();
    sleepSeconds(0.3);
    const int64_t firstCue = context->FramesMixed();
    cue(effect);
    sleepSeconds(0.2);
    const int64_t restart = context->FramesMixed();
    cue(effect);  // while it still sounds: from the start again
    sleepSeconds(0.8);
    const int64_t doubleCue = context->FramesMixed();
    cue(effect);  // twice in one tick: one playback
    cue(effect);
    sleepSeconds(0.7);
    const Capture capture = finish(players);

    const double effectLevel = 0.5 * 0.5 * fullScale;
    const auto runs = capture.Runs(1000, effectLevel / 2);
    ASSERT_EQ(runs.size(), 2u) << "the restart continues the first playback; the double cue "
                                  "gives one more";
    auto seconds = [](double frames) { return frames / rate; };
    EXPECT_NEAR(seconds(runs[0].first), seconds(firstCue), seconds(mixGranularity + window));
    EXPECT_NEAR(seconds(runs[0].second), seconds(restart) + 0.4, 0.04);
    EXPECT_NEAR(seconds(runs[1].first), seconds(doubleCue), seconds(mixGranularity + window));
    EXPECT_NEAR(seconds(runs[1].second - runs[1].first), 0.4, 0.04);

    // One voice: the double cue is as loud as a single one, not twice as loud.
    const size_t middle0 = runs[0].first + 5 * window, middle1 = runs[1].first + 5 * window;
    const double level0 = capture.ToneLevel(middle0, 10 * window, 1000);
    const double level1 = capture.ToneLevel(middle1, 10 * window, 1000);
    EXPECT_NEAR(level0 / effectLevel, 1.0, 0.1);
    EXPECT_NEAR(level1 / level0, 1.0, 0.1);
    // The music goes on underneath, at its own level.
    EXPECT_NEAR(capture.ToneLevel(middle1, 10 * window, 441) / (0.5 * 0.3 * fullScale), 1.0, 0.1);
}

// A pause holds the music and a sounding effect where they are: silence meanwhile, then the
// effect's rest (not its start again) and the music going on, both without a new start.
TEST_F(AudioCaptureTest, PauseHoldsEverySoundAndResumeGoesOnFromThere) {
    std::vector<std::unique_ptr<SoundPlayer>> players;
    players.push_back(player(media.Tone("music.mp3", 1.0, 441), true, 0.3));
    players.push_back(player(media.Tone("effect.mp3", 0.4, 1000), false, 0.5));
    SoundPlayer& music = *players[0];
    SoundPlayer& effect = *players[1];
    music.Play();
    effect.Play();
    sleepSeconds(0.2);
    const int64_t paused = context->FramesMixed();
    context->Pause();
    sleepSeconds(0.5);
    EXPECT_TRUE(music.IsPlaying() && effect.IsPlaying()) << "held, not stopped";
    const int64_t resumed = context->FramesMixed();
    context->Resume();
    sleepSeconds(0.6);
    EXPECT_EQ(music.Starts(), 1);
    EXPECT_EQ(effect.Starts(), 1);
    const Capture capture = finish(players);

    const auto runs = capture.Runs(1000, 0.5 * 0.5 * fullScale / 2);
    ASSERT_EQ(runs.size(), 2u) << "the effect sounds before the pause and after it";
    auto seconds = [](double frames) { return frames / rate; };
    const double slack = seconds(mixGranularity + window);
    EXPECT_NEAR(seconds(runs[0].second), seconds(paused), slack);
    EXPECT_NEAR(seconds(runs[1].first), seconds(resumed), slack);
    const double sounded = seconds(runs[0].second - runs[0].first + runs[1].second - runs[1].first);
    EXPECT_NEAR(sounded, 0.4, 0.05) << "the effect's rest, not the whole of it again";

    const size_t quietFrom = runs[0].second + 2 * window, quietTo = runs[1].first - 2 * window;
    ASSERT_LT(quietFrom, quietTo);
    EXPECT_LT(capture.Peak(quietFrom, quietTo - quietFrom), 0.01 * fullScale) << "music held too";
    EXPECT_NEAR(capture.ToneLevel(runs[1].second + window, 10 * window, 441) /
                    (0.5 * 0.3 * fullScale),
                1.0, 0.1)
        << "the music goes on after the pause";
}

// A file recorded at 48 kHz keeps its duration and pitch: played unconverted it would last
// 1.088 s at 918.75 Hz.
TEST_F(AudioCaptureTest, FilesAtOtherRatesKeepTheirSpeedAndPitch) {
    std::vector<std::unique_ptr<SoundPlayer>> players;
    players.push_back(player(media.Tone("effect48k.mp3", 1.0, 1000, 48000), false, 1.0));
    players[0]->Play();
    sleepSeconds(1.5);
    const Capture capture = finish(players);

    const auto runs = capture.Runs(1000, 0.25 * fullScale);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(static_cast<double>(runs[0].second - runs[0].first) / rate, 1.0, 0.03);
    EXPECT_NEAR(capture.Frequency(runs[0].first + window, runs[0].second - window), 1000.0, 0.5);
}

TEST_F(AudioCaptureTest, MusicAtAnotherRateLoopsAtItsOwnPitch) {
    std::vector<std::unique_ptr<SoundPlayer>> players;
    players.push_back(player(media.Tone("music48k.mp3", 1.0, 1000, 48000), true, 1.0));
    players[0]->Play();
    sleepSeconds(1.8);
    const Capture capture = finish(players);

    const size_t onset = capture.FirstAbove(0.1 * fullScale);
    const size_t end = onset + static_cast<size_t>(1.5 * rate);  // across the loop join
    ASSERT_LE(end, capture.Size());
    for (size_t at = onset + window; at + window <= end; at += window) {
        ASSERT_NEAR(capture.Peak(at, window) / (0.5 * fullScale), 1.0, 0.08)
            << "at " << static_cast<double>(at - onset) / rate << " s after the start";
    }
    EXPECT_NEAR(capture.Frequency(onset + window, end), 1000.0, 0.5);
}

}  // namespace
