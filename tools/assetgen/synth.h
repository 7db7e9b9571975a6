// The building blocks of the game's sound: oscillators, noise, envelopes, a resonant filter, a
// plucked string, a reverb and a stereo mix bus. All of it is plain arithmetic on float samples
// at 44100 Hz with seeded noise, so the same sources always give the same sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace assetgen {

inline constexpr int SampleRate = 44100;

// Seconds to whole samples.
size_t Samples(double seconds);

// The frequency of a MIDI note number (69 is A4, 440 Hz).
double NoteFrequency(double midi);

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;

    explicit Stereo(size_t frames = 0) : left(frames), right(frames) {}
    size_t Frames() const { return left.size(); }
};

// Adds `sound` into `bus` from frame `start` on, at `gain`, panned from -1 (left) to 1 (right)
// with constant power. What would fall past the bus's end is dropped.
void Mix(Stereo& bus, size_t start, std::span<const float> sound, double gain, double pan);

// Scales so that the loudest sample of either channel is `peak` (linear, 0 to 1).
void Normalise(Stereo& sound, double peak);

// White noise from a fixed seed.
struct Noise {
    uint32_t state = 0x12345678;
    float Next();  // -1 to 1
};

// A phase that runs at a given frequency, read as one of the classic waveforms. Saw and pulse are
// band-limited with polyBLEP, so high notes do not alias into hiss.
struct Oscillator {
    double phase = 0;
    float Sine(double frequency);
    float Triangle(double frequency);
    float Saw(double frequency);
    float Pulse(double frequency, double width);
};

// Attack, decay, sustain and release, in seconds and sustain level; `held` is how long the key is
// down. Level() is the gain at time `t` after the key went down.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.1;
    double Level(double t, double held) const;
};

// A state-variable filter (the trapezoidal form), usable as low-, band- or high-pass; the cutoff
// may change every sample.
struct Filter {
    double ic1 = 0;
    double ic2 = 0;
    // The coefficients for the last cutoff and resonance, worked out again only when they change.
    double cutoff = -1;
    double resonance = -1;
    double k = 0;
    double a1 = 0;
    double a2 = 0;
    double a3 = 0;
    struct Outputs {
        float low;
        float band;
        float high;
    };
    Outputs Process(float in, double newCutoff, double newResonance);
};

// A Karplus-Strong plucked string: a burst of noise circulating in a damped delay line.
std::vector<float> Pluck(double frequency, double seconds, double damping, uint32_t seed);

// A stereo room reverb (parallel comb filters into all-pass diffusers, after Schroeder and
// Moorer). Returns only the reverberated signal.
Stereo Reverberate(const Stereo& dry, double roomSize, double damping);

}  // namespace assetgen
