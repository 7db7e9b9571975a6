// The instruments of the music, each a function from a note to a mono sound that includes its
// release: the sound may run past the note's length.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// A reedy lead, saw and pulse through a closing low-pass, with vibrato that grows in held notes.
std::vector<float> Lead(int midi, double seconds);

// A round bass: triangle with a little filtered saw for bite.
std::vector<float> Bass(int midi, double seconds);

// One note of a soft string pad: two detuned saws through a dark filter, slow to rise and fall.
std::vector<float> PadVoice(int midi, double seconds, double detuneCents);

// A harp-like plucked string.
std::vector<float> Harp(int midi, uint32_t seed);

std::vector<float> Kick();
std::vector<float> Snare(uint32_t seed);
std::vector<float> HiHat(bool open, uint32_t seed);
std::vector<float> Tom(double pitch);
std::vector<float> Crash(uint32_t seed);

}  // namespace assetgen
