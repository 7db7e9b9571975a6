// Test sounds, made at test time with sox and lame in a temporary folder that goes away with the
// object, and the analysis of what SDL's disk driver captured. Shared by the engine's audio tests
// and the game's sound tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace quell_test {

class SoundMedia {
  public:
    static bool Available() { return std::system("command -v sox lame >/dev/null 2>&1") == 0; }

    SoundMedia() {
        char pattern[] = "/tmp/quell-sound-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            dir_ = pattern;
        }
    }
    ~SoundMedia() {
        if (!dir_.empty()) {
            std::filesystem::remove_all(dir_);
        }
    }
    SoundMedia(const SoundMedia&) = delete;
    SoundMedia& operator=(const SoundMedia&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }

    // A sine tone of `seconds` at `frequency` Hz, `volume` of full scale, sampled at `rate` Hz,
    // encoded by lame (by default at 192 kbit/s with its LAME/Info tag, which lets a decoder
    // join a loop without a gap). Written to Dir()/relative.
    std::string Tone(const std::string& relative, double seconds, int frequency, int rate = 44100,
                     double volume = 0.5, int channels = 2,
                     const std::string& lameFlags = "-b 192") const {
        const std::filesystem::path mp3 = dir_ / relative;
        std::filesystem::create_directories(mp3.parent_path());
        const std::filesystem::path wav = dir_ / (mp3.filename().string() + ".wav");
        const std::string command =
            "sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " -b 16 " +
            wav.string() + " synth " + std::to_string(seconds) + " sine " +
            std::to_string(frequency) + " vol " + std::to_string(volume) + " && lame --quiet " +
            lameFlags + " " + wav.string() + " " + mp3.string() + " && rm " + wav.string();
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return mp3.string();
    }

    // The same tone as an uncompressed WAV file.
    std::string Wave(const std::string& relative, double seconds, int frequency) const {
        const std::filesystem::path wav = dir_ / relative;
        const std::string command = "sox -n -r 44100 -c 2 -b 16 -t wav " + wav.string() +
                                    " synth " + std::to_string(seconds) + " sine " +
                                    std::to_string(frequency) + " vol 0.5";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return wav.string();
    }

    std::string Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        const std::filesystem::path path = dir_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    static std::vector<uint8_t> Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

  private:
    std::filesystem::path dir_;
};

// The left channel of a capture made by SDL's disk driver (16-bit stereo at 44100 Hz).
struct Capture {
    static constexpr int Rate = 44100;
    static constexpr int Window = Rate / 100;  // 10 ms

    std::vector<double> samples;

    static Capture Load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        Capture capture;
        int16_t frame[2];
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
            capture.samples.push_back(frame[0]);
        }
        return capture;
    }

    size_t Size() const { return samples.size(); }

    // The amplitude of the `frequency` component over [from, from + count).
    double ToneLevel(size_t from, size_t count, double frequency) const {
        const double w = 2 * std::numbers::pi * frequency / Rate;
        const double coefficient = 2 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (size_t i = from; i < from + count && i < samples.size(); ++i) {
            const double s0 = samples[i] + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
        return 2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(count);
    }

    double Peak(size_t from, size_t count) const {
        double peak = 0;
        for (size_t i = from; i < from + count && i < samples.size(); ++i) {
            peak = std::max(peak, std::abs(samples[i]));
        }
        return peak;
    }

    size_t FirstAbove(double level) const {
        for (size_t i = 0; i < samples.size(); ++i) {
            if (std::abs(samples[i]) > level) {
                return i;
            }
        }
        return samples.size();
    }

    // Frequency from the rising zero crossings in [from, to), interpolated between samples.
    double Frequency(size_t from, size_t to) const {
        double first = -1, last = -1;
        int crossings = 0;
        for (size_t i = from + 1; i < to && i < samples.size(); ++i) {
            if (samples[i - 1] < 0 && samples[i] >= 0) {
                const double at =
                    static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
                if (first < 0) {
                    first = at;
                }
                last = at;
                ++crossings;
            }
        }
        return crossings < 2 ? 0 : (crossings - 1) * Rate / (last - first);
    }

    // Where the tone sounds above `threshold`: runs of 10 ms windows, as [begin, end) frames.
    std::vector<std::pair<size_t, size_t>> Runs(double frequency, double threshold) const {
        std::vector<std::pair<size_t, size_t>> runs;
        for (size_t at = 0; at + Window <= samples.size(); at += Window) {
            if (ToneLevel(at, Window, frequency) < threshold) {
                continue;
            }
            if (!runs.empty() && runs.back().second == at) {
                runs.back().second = at + Window;
            } else {
                runs.emplace_back(at, at + Window);
            }
        }
        return runs;
    }
};

}  // namespace quell_test
