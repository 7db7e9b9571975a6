// Sound: one audio output at a fixed rate, MP3 files decoded from a file that stays open, an
// endless gapless loop for music, and players with volume, play and rewind. A file recorded at
// another rate is resampled, so it keeps its own speed and pitch. Players are driven from the
// game thread; SDL_mixer mixes them on its audio thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/error.h"

namespace engine {

// The process's one audio output: 16-bit stereo at exactly the requested rate.
class AudioContext {
  public:
    // Opens the output. When no sound device can be opened the game goes on silently on SDL's
    // dummy driver (and SilentBecause says why), unless SDL_AUDIODRIVER names a driver, which is
    // then used or fails.
    static quell::Result<std::unique_ptr<AudioContext>> Open(int sampleRate);
    ~AudioContext();
    AudioContext(const AudioContext&) = delete;
    AudioContext& operator=(const AudioContext&) = delete;

    int SampleRate() const { return sampleRate_; }
    // Empty when sound goes to a real device; otherwise the reason it does not.
    const std::string& SilentBecause() const { return silentBecause_; }
    // Sample frames mixed since the output opened: ties a call to a point of a capture in tests.
    int64_t FramesMixed() const;

    // The next free mixer channel, one per effect player.
    int ClaimChannel();

    // Holds the music and every sounding effect where they are, and lets them go on from there.
    // A held player still counts as playing.
    void Pause();
    void Resume();

    struct Key {
        explicit Key() = default;
    };
    AudioContext(Key, int sampleRate, std::string silentBecause);

  private:
    int sampleRate_;
    std::string silentBecause_;
    int channelsClaimed_ = 0;
};

// Silences all sound, music and effects, or lets it be heard again; the players go on at their
// places meanwhile, so the music comes back where it would be. Holds for an output opened later.
void MuteSound(bool muted);

// The largest sound file the game opens. A file is read whole to check it, and an effect is
// decoded whole, to about ten times its size; 32 MiB is over half an hour of music at 128 kbit/s.
inline constexpr uint64_t MaxSoundFileBytes = uint64_t{32} << 20;

// An open, readable and seekable file that a decoder reads while its player plays.
class SoundFile {
  public:
    // Fails with the system's reason, e.g. "open assets/attack.mp3: No such file or directory",
    // and as OpenAssetFile does for what is not a regular file or is over MaxSoundFileBytes.
    static quell::Result<std::unique_ptr<SoundFile>> Open(const std::string& path);
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    const std::string& Path() const { return path_; }
    bool IsOpen() const;
    void Close();

    struct Impl;
    Impl& impl() const { return *impl_; }
    SoundFile(std::string path, std::unique_ptr<Impl> impl);

  private:
    std::string path_;
    std::unique_ptr<Impl> impl_;
};

// 16-bit stereo PCM decoded from an MP3 file as playback needs it, or an endless loop over such
// a stream. Owns its file. Its player makes the decoder that suits it: a streaming one for the
// music loop, a whole decode for an effect.
class SoundStream {
  public:
    // Checks that the file holds MPEG audio and that its first frames decode; fails otherwise
    // with the decoder's reason. Takes the file.
    static quell::Result<std::unique_ptr<SoundStream>> DecodeMp3(std::unique_ptr<SoundFile> file);
    // The stream played over and over, from its first sample frame to its last, without a gap;
    // it never ends.
    static std::unique_ptr<SoundStream> Loop(std::unique_ptr<SoundStream> stream);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    bool IsLoop() const { return loop_; }
    SoundFile& File() const { return *file_; }

    explicit SoundStream(std::unique_ptr<SoundFile> file);

  private:
    std::unique_ptr<SoundFile> file_;
    bool loop_ = false;
};

// Plays one stream on the context. A looped stream becomes the music (one per process); any
// other stream is an effect with a voice of its own, so a rewind while it sounds restarts it.
class SoundPlayer {
  public:
    static quell::Result<std::unique_ptr<SoundPlayer>> Create(AudioContext& context,
                                                              std::unique_ptr<SoundStream> stream);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // A linear gain from 0 to 1 (clamped).
    void SetVolume(double volume);
    // Starts from the current position; a playing player goes on unchanged, and one that has
    // reached the end of its stream stays there until rewound.
    void Play();
    // Back to the start of the stream: a playing player goes on from there, a stopped one starts
    // there at its next Play.
    void Rewind();
    bool IsPlaying() const;
    // How many times playback has begun from the start (a test's window on cues).
    int64_t Starts() const { return starts_; }
    // Stops the player and closes its file; it plays nothing afterwards.
    void CloseFile();

    struct Impl;
    explicit SoundPlayer(std::unique_ptr<Impl> impl);

  private:
    std::unique_ptr<Impl> impl_;
    int64_t starts_ = 0;
};

}  // namespace engine
