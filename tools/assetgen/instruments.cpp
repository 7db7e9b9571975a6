/*
 * Synthesises the music's notes and drum hits as mono sample buffers. Pitched voices last their
 * held time plus a release tail, and their sound is a filtered mix of oscillators shaped by an
 * envelope. Drums are single hits of fixed length whose level falls exponentially, and each one is
 * passed through softOnset.
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "synth.h"

namespace assetgen {
namespace {

// How long a sound rings after its key is released, per instrument.
constexpr double leadRelease = 0.18;
constexpr double bassRelease = 0.08;
constexpr double padRelease = 0.9;

// The level falls to about 37% after `seconds`: a 0.13 s decay is near 37% at 0.13 s and near 14%
// at 0.26 s.
double decayingGain(double t, double seconds) {
    return std::exp(-t / seconds);
}

// Every drum starts with a ramp of a millisecond: a jump from silence would click, and the loop's
// first beat would click against the end of its last bar.
std::vector<float> softOnset(std::vector<float> sound) {
    const size_t ramp = std::min(sound.size(), Samples(0.001));
    for (size_t i = 0; i < ramp; ++i) {
        sound[i] *= static_cast<float>(i) / static_cast<float>(ramp);
    }
    return sound;
}

}  // namespace

std::vector<float> Lead(int midi, double seconds) {
    const Envelope envelope{.attack = 0.012, .decay = 0.25, .sustain = 0.6, .release = leadRelease};
    const double frequency = NoteFrequency(midi);
    Oscillator saw;
    Oscillator pulse{.phase = 0.25};
    Oscillator vibrato;
    Filter filter;
    std::vector<float> out(Samples(seconds + leadRelease));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // Vibrato depth stays 0 for the first 0.18 s, then grows over 0.3 s to 0.004, a swing of
        // 0.4% in frequency.
        const double depth = std::min(1.0, std::max(0.0, t - 0.18) / 0.3) * 0.004;
        const double f = frequency * (1 + depth * vibrato.Sine(5.2));
        const float raw = 0.55f * saw.Saw(f) + 0.45f * pulse.Pulse(f * 1.002, 0.3);
        const double level = envelope.Level(t, seconds);
        // Cutoff follows the envelope squared. At full level it is 3300 Hz plus 1.5 times the
        // note's frequency, and it falls to 700 Hz plus that amount as the note dies, so the tone
        // darkens.
        const double cutoff = 700 + 2600 * level * level + frequency * 1.5;
        out[i] = static_cast<float>(filter.Process(raw, cutoff, 0.9).low * level);
    }
    return out;
}

std::vector<float> Bass(int midi, double seconds) {
    const Envelope envelope{.attack = 0.004, .decay = 0.3, .sustain = 0.55, .release = bassRelease};
    const double frequency = NoteFrequency(midi);
    Oscillator triangle;
    Oscillator saw;
    Filter filter;
    std::vector<float> out(Samples(seconds + bassRelease));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double level = envelope.Level(t, seconds);
        const float raw = triangle.Triangle(frequency) + 0.35f * saw.Saw(frequency);
        // The cutoff runs from 1200 Hz at full level down to 300 Hz in silence.
        out[i] = static_cast<float>(filter.Process(raw, 300 + 900 * level, 0.8).low * level);
    }
    return out;
}

std::vector<float> PadVoice(int midi, double seconds, double detuneCents) {
    const Envelope envelope{.attack = 0.5, .decay = 0.6, .sustain = 0.8, .release = padRelease};
    const double frequency = NoteFrequency(midi);
    // Converts cents to a frequency ratio: 10 cents gives 2^(10/1200), about 1.0058. One saw is
    // raised by this ratio and the other lowered, so the two beat against each other.
    const double spread = std::pow(2.0, detuneCents / 1200);
    Oscillator a;
    Oscillator b{.phase = 0.37};
    Filter filter;
    std::vector<float> out(Samples(seconds + padRelease));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const float raw = a.Saw(frequency * spread) + b.Saw(frequency / spread);
        out[i] =
            static_cast<float>(filter.Process(raw, 1100, 0.7).low * envelope.Level(t, seconds));
    }
    return out;
}

std::vector<float> Harp(int midi, uint32_t seed) {
    std::vector<float> out = Pluck(NoteFrequency(midi), 1.6, 0.996, seed);
    Filter body;
    for (float& sample : out) {
        sample = body.Process(sample, 3200, 0.7).low;
    }
    return out;
}

std::vector<float> Kick() {
    std::vector<float> out(Samples(0.42));
    Oscillator body;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // Pitch sweeps from 156 Hz down toward 46 Hz, with a 35 ms time constant.
        const double pitch = 46 + 110 * std::exp(-t / 0.035);
        const double click = t < 0.004 ? std::sin(std::numbers::pi * t / 0.004) * 0.4 : 0;
        out[i] = static_cast<float>(body.Sine(pitch) * decayingGain(t, 0.13) + click);
    }
    return softOnset(std::move(out));
}

std::vector<float> Snare(uint32_t seed) {
    std::vector<float> out(Samples(0.3));
    // `| 1` keeps the noise state odd, and so non-zero, whatever the seed.
    Noise noise{.state = seed | 1};
    Oscillator tone;
    Filter filter;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const float rattle = filter.Process(noise.Next(), 2600, 0.6).band;
        const double drum = tone.Sine(185 + 40 * std::exp(-t / 0.02)) * decayingGain(t, 0.05);
        out[i] = static_cast<float>(1.4 * rattle * decayingGain(t, 0.075) + 0.7 * drum);
    }
    return softOnset(std::move(out));
}

std::vector<float> HiHat(bool open, uint32_t seed) {
    std::vector<float> out(Samples(open ? 0.4 : 0.08));
    Noise noise{.state = seed | 1};
    Filter first;
    Filter second;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // Two high-pass stages in series, at 7 kHz and 9 kHz, leave only the top of the noise.
        const float high =
            second.Process(first.Process(noise.Next(), 7000, 0.7).high, 9000, 1.2).high;
        // Open and closed hats differ in length, 0.4 s against 0.08 s, and in decay, 0.12 s
        // against 0.018 s.
        out[i] = static_cast<float>(high * decayingGain(t, open ? 0.12 : 0.018));
    }
    return softOnset(std::move(out));
}

std::vector<float> Tom(double pitch) {
    std::vector<float> out(Samples(0.45));
    Oscillator body;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // The pitch starts 60% above `pitch` and settles to it, like a struck drum head.
        out[i] = static_cast<float>(body.Sine(pitch * (1 + 0.6 * std::exp(-t / 0.04))) *
                                    decayingGain(t, 0.14));
    }
    return softOnset(std::move(out));
}

std::vector<float> Crash(uint32_t seed) {
    std::vector<float> out(Samples(2.0));
    Noise noise{.state = seed | 1};
    Filter filter;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const float shimmer = filter.Process(noise.Next(), 5000, 0.5).high;
        out[i] = static_cast<float>(shimmer * decayingGain(t, 0.55) * std::min(1.0, t / 0.002));
    }
    return softOnset(std::move(out));
}

}  // namespace assetgen
