// Checks the frame structure of an MP3 file before a decoder sees it: a file that is not MP3 (a
// WAV, a picture, random bytes), that is damaged or that was cut short must fail to decode at
// set-up rather than play as noise, silence or a shortened sound. No SDL here.
#pragma once

#include <cstdint>
#include <span>

#include "common/error.h"

namespace engine {

// Walks the whole file: an optional ID3v2 tag, then MPEG audio frames that agree in version,
// layer and sample rate, each starting where the previous one ends, up to the end of the file or
// a closing ID3v1/APE tag; and as many frames as a Xing/Info header announces. Gives the number
// of frames, or the reason the file is not a whole MP3 (texts start with "mp3: ").
quell::Result<uint64_t> CheckMpegStream(std::span<const uint8_t> file);

}  // namespace engine
