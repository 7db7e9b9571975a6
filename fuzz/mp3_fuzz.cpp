// Walks any bytes as an MP3 file with the check that every sound file passes before its decoder
// sees it: ID3v2, the MPEG frame headers, the Xing/Info count and the closing tags.
#include <cstddef>
#include <cstdint>

#include "engine/mp3_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)engine::CheckMpegStream({data, size});
    return 0;
}
