#include "effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace assetgen {
namespace {

constexpr double pi = std::numbers::pi;

// A vowel as its three formants: centre frequencies in Hz.
struct Vowel {
    double f1;
    double f2;
    double f3;
};

constexpr Vowel vowelUh{570, 1050, 2450};
constexpr Vowel vowelAa{780, 1200, 2600};
constexpr Vowel vowelOo{430, 780, 2350};

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// A throat: a buzzing saw whose pitch glides from `startPitch` to `endPitch`, made rough by a
// wobble at half its pitch and a little jitter, sung through the formants of a vowel that moves
// from `from` to `to`. `envelope` gives the loudness over the 0..1 course of the sound.
template <typename Shape>
std::vector<float> voice(double seconds, double startPitch, double endPitch, Vowel from, Vowel to,
                         double roughness, uint32_t seed, Shape envelope) {
    std::vector<float> out(Samples(seconds));
    Oscillator glottis;
    Oscillator wobble;
    Noise jitter{.state = seed};
    Filter jitterSmooth;
    Filter formants[3];
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(out.size());
        const double drift = jitterSmooth.Process(jitter.Next(), 30, 0.7).low;
        const double pitch = startPitch * std::pow(endPitch / startPitch, t) * (1 + 0.08 * drift);
        const double source = glottis.Saw(pitch) * (1 + roughness * wobble.Sine(pitch * 0.5));
        const auto in = static_cast<float>(source);
        const double sung = 1.0 * formants[0].Process(in, lerp(from.f1, to.f1, t), 5).band +
                            0.55 * formants[1].Process(in, lerp(from.f2, to.f2, t), 7).band +
                            0.3 * formants[2].Process(in, lerp(from.f3, to.f3, t), 9).band;
        out[i] = static_cast<float>(sung * envelope(t));
    }
    return out;
}

// A body blow: a falling thump, a crunch of noise and the first slap of contact.
std::vector<float> impact(double weight, uint32_t seed) {
    std::vector<float> out(Samples(0.25));
    Oscillator body;
    Noise noise{.state = seed};
    Filter crunch;
    Filter slap;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double thump = body.Sine(50 + 110 * std::exp(-t / 0.03)) * std::exp(-t / 0.09);
        const float n = noise.Next();
        const double grit = crunch.Process(n, 1800, 0.8).low * std::exp(-t / 0.03);
        const double contact = slap.Process(n, 900, 2).band * std::exp(-t / 0.008);
        out[i] = static_cast<float>(weight * (0.9 * thump + 0.9 * grit + 1.2 * contact));
    }
    return out;
}

}  // namespace

Stereo RenderSwordSwish() {
    const double seconds = 0.3;
    Stereo out(Samples(seconds));
    Noise noise{.state = 0x5EED};
    Filter air;
    Oscillator ring[3];
    constexpr double ringPitches[] = {2870, 4310, 5620};
    for (size_t i = 0; i < out.Frames(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double course = t / seconds;
        // The blade cuts the air fastest in the middle of the stroke: louder and brighter there.
        const double speed = std::pow(std::sin(pi * std::pow(course, 0.6)), 2);
        const double whoosh = air.Process(noise.Next(), 500 + 3600 * speed, 1.6).band * speed;
        double steel = 0;
        if (t > 0.06) {
            for (int k = 0; k < 3; ++k) {
                steel += ring[k].Sine(ringPitches[k]) / (k + 1);
            }
            steel *= 0.05 * std::exp(-(t - 0.06) / 0.08);
        }
        const double sample = 1.6 * whoosh + steel;
        const double pan = lerp(-0.35, 0.35, course);
        out.left[i] = static_cast<float>(sample * (1 - pan));
        out.right[i] = static_cast<float>(sample * (1 + pan));
    }
    return out;
}

Stereo RenderOrcHit() {
    Stereo out(Samples(0.42));
    Mix(out, 0, impact(1.0, 0xB10), 1.0, 0);
    const auto grunt = voice(0.3, 118, 92, vowelUh, vowelUh, 0.35, 0x6A11, [](double t) {
        return std::min(1.0, t / 0.08) * std::pow(1 - t, 1.5);
    });
    Mix(out, Samples(0.03), grunt, 1.1, 0.05);
    return out;
}

Stereo RenderOrcDeath() {
    Stereo out(Samples(0.9));
    Mix(out, 0, impact(0.8, 0xDEAD), 1.0, 0);
    const auto growl = voice(0.86, 150, 52, vowelAa, vowelOo, 0.55, 0x0DD, [](double t) {
        return std::min(1.0, t / 0.05) * std::pow(1 - t, 1.3);
    });
    Mix(out, Samples(0.03), growl, 1.2, -0.05);
    return out;
}

}  // namespace assetgen
