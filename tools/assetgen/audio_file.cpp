/*
 * Writes a Stereo sound as a 16-bit little-endian PCM WAV file. MP3s are made by writing such a
 * WAV beside the target, running lame on it as a child process, then deleting the WAV.
 */
#include "audio_file.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "common/format.h"
#include "file_output.h"

// Passed to posix_spawnp so that lame inherits this process's environment, including the PATH
// searched to find it.
extern char** environ;

namespace assetgen {
namespace {

// Writes the value low byte first, as RIFF requires: 0x1234 becomes 0x34 0x12, and bits above 16
// are dropped.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// Clamps, scales and rounds the sample: 1.0 becomes 32767, -1.0 becomes -32767, and 0.5 (16383.5)
// rounds away from zero to 16384.
int16_t toPcm(float sample) {
    return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

quell::Status runLame(const std::string& wav, const std::string& mp3, int kilobitsPerSecond) {
    const std::string bitrate = std::to_string(kilobitsPerSecond);
    std::vector<std::string> args{"lame", "--quiet", "-q", "2", "-b", bitrate, wav, mp3};
    // These pointers refer into `args`, so `args` must outlive the spawn.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawnp returns its error number directly instead of setting errno.
    if (const int error = posix_spawnp(&child, "lame", nullptr, nullptr, argv.data(), environ);
        error != 0) {
        return quell::Fail(quell::Format("cannot run lame: %s", std::strerror(error)));
    }
    int status = 0;
    if (waitpid(child, &status, 0) < 0) {
        return quell::Fail(quell::Format("waiting for lame: %s", std::strerror(errno)));
    }
    // A child killed by a signal counts as a failure, as does any nonzero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return quell::Fail(quell::Format("lame could not encode %s", mp3.c_str()));
    }
    return {};
}

}  // namespace

quell::Status WriteWav(const Stereo& sound, const std::string& path) {
    constexpr uint32_t channels = 2;
    constexpr uint32_t bytesPerFrame = channels * 2;
    const auto dataBytes = static_cast<uint32_t>(sound.Frames() * bytesPerFrame);
    std::vector<uint8_t> bytes;
    putTag(bytes, "RIFF");
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the fmt chunk
    // and 8 for the data header, plus the samples.
    put32(bytes, 36 + dataBytes);
    putTag(bytes, "WAVE");
    putTag(bytes, "fmt ");
    put32(bytes, 16);
    put16(bytes, 1);  // PCM
    put16(bytes, channels);
    put32(bytes, SampleRate);
    put32(bytes, SampleRate * bytesPerFrame);
    put16(bytes, bytesPerFrame);
    put16(bytes, 16);
    putTag(bytes, "data");
    put32(bytes, dataBytes);
    for (size_t i = 0; i < sound.Frames(); ++i) {
        put16(bytes, static_cast<uint16_t>(toPcm(sound.left[i])));
        put16(bytes, static_cast<uint16_t>(toPcm(sound.right[i])));
    }
    return WriteFileBytes(bytes, path);
}

quell::Status WriteMp3(const Stereo& sound, const std::string& path, int kilobitsPerSecond) {
    const std::string wav = path + ".wav";
    if (auto written = WriteWav(sound, wav); !written) {
        return written;
    }
    auto encoded = runLame(wav, path, kilobitsPerSecond);
    // The temporary WAV is removed whether lame succeeded or not. The removal's own result is
    // ignored, and the encoder's status is returned.
    std::remove(wav.c_str());
    return encoded;
}

}  // namespace assetgen
