// Writes synthesised sound: as a 16-bit stereo WAV file, and as an MP3 by running the `lame`
// encoder on such a file. lame's default Info tag is kept: it records the encoder's delay and
// padding, which lets the game's decoder loop the music without a gap.
#pragma once

#include <string>

#include "common/error.h"
#include "synth.h"

namespace assetgen {

quell::Status WriteWav(const Stereo& sound, const std::string& path);

// Encodes at `kilobitsPerSecond` (constant rate) to `path`, through a temporary WAV beside it.
quell::Status WriteMp3(const Stereo& sound, const std::string& path, int kilobitsPerSecond);

}  // namespace assetgen
