/*
 * Makes and shapes sound as float samples at SampleRate. Oscillators step a phase in [0, 1) once
 * per call, with polyBLEP smoothing the jumps of saw and pulse, and Filter keeps its coefficients
 * until the cutoff or resonance changes. Pluck fills a Karplus-Strong delay line from Noise passed
 * through a Filter. Reverberate sends each channel through eight parallel Comb filters and then
 * four AllPass stages in series. Mix and Normalise work on a Stereo bus.
 */
#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

constexpr double twoPi = 2 * std::numbers::pi;

// The polyBLEP correction for a step at phase 0 of a waveform whose phase moves `dt` per sample.
double polyBlep(double t, double dt) {
    // Just past the step it runs 2u - u² - 1 with u = t/dt, rising from -1 to 0. Just before phase
    // 1 it runs (u + 1)² with u = (t - 1)/dt, rising from 0 to 1. Elsewhere it returns 0 and
    // leaves the waveform alone.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

void advance(double& phase, double frequency) {
    phase += frequency / SampleRate;
    phase -= std::floor(phase);
}

// A feedback comb filter with a one-pole low-pass in its loop, which makes the tail darken.
struct Comb {
    std::vector<float> buffer;
    size_t index = 0;
    float store = 0;
    float Process(float in, float feedback, float damping) {
        const float out = buffer[index];
        store = out * (1 - damping) + store * damping;
        buffer[index] = in + store * feedback;
        index = (index + 1) % buffer.size();
        return out;
    }
};

struct AllPass {
    std::vector<float> buffer;
    size_t index = 0;
    float Process(float in) {
        const float delayed = buffer[index];
        const float out = delayed - in;
        buffer[index] = in + delayed * 0.5f;
        index = (index + 1) % buffer.size();
        return out;
    }
};

// Delay lengths in samples (mutually prime-ish, tuned for 44.1 kHz); the right channel is offset
// a little so that the room sounds wide.
constexpr std::array<size_t, 8> combLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<size_t, 4> allPassLengths{556, 441, 341, 225};
constexpr size_t stereoSpread = 23;

// Fresh filters are built on every call, so each channel starts from silence, and the input is cut
// to 0.015 before the eight combs are summed. The output has the input's length, so any tail after
// the last input sample is lost.
std::vector<float> reverberateChannel(std::span<const float> in, size_t spread, float feedback,
                                      float damping) {
    std::vector<Comb> combs;
    for (size_t length : combLengths) {
        combs.push_back({.buffer = std::vector<float>(length + spread)});
    }
    std::vector<AllPass> allPasses;
    for (size_t length : allPassLengths) {
        allPasses.push_back({.buffer = std::vector<float>(length + spread)});
    }
    std::vector<float> out(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const float input = in[i] * 0.015f;
        float sum = 0;
        for (Comb& comb : combs) {
            sum += comb.Process(input, feedback, damping);
        }
        for (AllPass& allPass : allPasses) {
            sum = allPass.Process(sum);
        }
        out[i] = sum;
    }
    return out;
}

}  // namespace

size_t Samples(double seconds) {
    return static_cast<size_t>(std::lround(seconds * SampleRate));
}

double NoteFrequency(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void Mix(Stereo& bus, size_t start, std::span<const float> sound, double gain, double pan) {
    // Pan -1..1 becomes an angle 0..π/2, which cos and sin split between the sides. The √2 makes a
    // centre pan give exactly `gain` on each side, while a hard pan gives gain·√2 on one side and
    // 0 on the other.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * std::numbers::pi / 4;
    const auto leftGain = static_cast<float>(gain * std::cos(angle) * std::numbers::sqrt2);
    const auto rightGain = static_cast<float>(gain * std::sin(angle) * std::numbers::sqrt2);
    const size_t end = std::min(bus.Frames(), start + sound.size());
    for (size_t i = start; i < end; ++i) {
        bus.left[i] += sound[i - start] * leftGain;
        bus.right[i] += sound[i - start] * rightGain;
    }
}

void Normalise(Stereo& sound, double peak) {
    float loudest = 0;
    for (const auto* channel : {&sound.left, &sound.right}) {
        for (float sample : *channel) {
            loudest = std::max(loudest, std::abs(sample));
        }
    }
    if (loudest == 0) {
        return;
    }
    const auto scale = static_cast<float>(peak / loudest);
    for (auto* channel : {&sound.left, &sound.right}) {
        for (float& sample : *channel) {
            sample *= scale;
        }
    }
}

// A zero xorshift state stays zero, which is why Pluck sets the seed's low bit. The 32-bit state
// divided by 2147483647.5 spans 0 to 2, and subtracting 1 shifts that to -1 to 1.
float Noise::Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(static_cast<double>(state) / 2147483647.5 - 1.0);
}

float Oscillator::Sine(double frequency) {
    const double value = std::sin(twoPi * phase);
    advance(phase, frequency);
    return static_cast<float>(value);
}

float Oscillator::Triangle(double frequency) {
    const double value = 4 * std::abs(phase - 0.5) - 1;
    advance(phase, frequency);
    return static_cast<float>(value);
}

float Oscillator::Saw(double frequency) {
    const double dt = frequency / SampleRate;
    const double value = 2 * phase - 1 - polyBlep(phase, dt);
    advance(phase, frequency);
    return static_cast<float>(value);
}

float Oscillator::Pulse(double frequency, double width) {
    const double dt = frequency / SampleRate;
    // The pulse is high while phase < width, so a width of 0.5 is a square. The rise at phase 0
    // gets +polyBlep, and the fall at width is corrected by shifting that edge to phase 0 and
    // subtracting.
    double value = phase < width ? 1.0 : -1.0;
    value += polyBlep(phase, dt);
    double shifted = phase - width;
    shifted -= std::floor(shifted);
    value -= polyBlep(shifted, dt);
    advance(phase, frequency);
    return static_cast<float>(value);
}

double Envelope::Level(double t, double held) const {
    auto beforeRelease = [this](double time) {
        if (time < attack) {
            return time / attack;
        }
        if (time < attack + decay) {
            return 1 - (1 - sustain) * (time - attack) / decay;
        }
        return sustain;
    };
    if (t < held) {
        return beforeRelease(t);
    }
    const double fade = 1 - (t - held) / release;
    return fade <= 0 ? 0 : beforeRelease(held) * fade * fade;
}

// Cutoff and resonance start at -1, so the first call always works out coefficients. The cutoff is
// clamped to 20..19845 Hz (0.45 of the rate) before the tan warp, and k = 1/resonance, so a
// resonance of 0.7 gives k ≈ 1.43.
Filter::Outputs Filter::Process(float in, double newCutoff, double newResonance) {
    if (newCutoff != cutoff || newResonance != resonance) {
        cutoff = newCutoff;
        resonance = newResonance;
        const double g =
            std::tan(std::numbers::pi * std::clamp(cutoff, 20.0, SampleRate * 0.45) / SampleRate);
        k = 1 / resonance;
        a1 = 1 / (1 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    const double v3 = in - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(in - k * v1 - v2)};
}

std::vector<float> Pluck(double frequency, double seconds, double damping, uint32_t seed) {
    // The period is in whole samples, at least 2: 220 Hz gives 200.45, rounded to 200, which
    // sounds at 220.5 Hz.
    const auto period =
        std::max<size_t>(2, static_cast<size_t>(std::lround(SampleRate / frequency)));
    std::vector<float> line(period);
    Noise noise{.state = seed | 1};
    Filter soften;
    for (float& sample : line) {
        sample = soften.Process(noise.Next(), frequency * 6, 0.7).low;
    }
    std::vector<float> out(Samples(seconds));
    size_t index = 0;
    float previous = 0;
    for (float& sample : out) {
        const float current = line[index];
        sample = current;
        // Averaging with the previous sample is the loop's low-pass, so high partials die first. A
        // damping below 1 shortens the ring.
        line[index] = static_cast<float>(damping * 0.5 * (current + previous));
        previous = current;
        index = (index + 1) % period;
    }
    return out;
}

Stereo Reverberate(const Stereo& dry, double roomSize, double damping) {
    // roomSize 0 gives a feedback of 0.7, and roomSize 1 gives 0.98 and the longest tail.
    const auto feedback = static_cast<float>(0.7 + 0.28 * roomSize);
    const auto damp = static_cast<float>(damping);
    Stereo wet;
    wet.left = reverberateChannel(dry.left, 0, feedback, damp);
    wet.right = reverberateChannel(dry.right, stereoSpread, feedback, damp);
    return wet;
}

}  // namespace assetgen
