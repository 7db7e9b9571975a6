/*
 * Checks that a byte buffer is one whole MPEG audio stream by walking it frame by frame.
 * id3v2Length skips a leading tag, parseHeader decodes each four-byte header and works out the
 * frame's length from the bitrate and sample-rate tables, and CheckMpegStream steps from frame to
 * frame, requiring each to match the first in version, layer and sample rate. announcedFrames
 * reads a Xing/Info count from the first frame, so a file cut at a frame boundary still fails.
 */
#include "engine/mp3_frames.h"

#include <array>
#include <cstring>
#include <optional>

#include "common/format.h"

namespace engine {
namespace {

// Field values as the header bits hold them: the layer bits count down, so 1 is layer III and 3 is
// layer I.
constexpr int versionMpeg1 = 3, versionReserved = 1;
constexpr int layerReserved = 0, layer3 = 1, layer1 = 3;
constexpr int channelModeMono = 3;

// kbit/s by bitrate index, for MPEG-1 layers I, II, III and MPEG-2/2.5 layers I, II-III.
constexpr std::array<std::array<int, 16>, 5> bitrates = {{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, -1},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, -1},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, -1},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1},
}};

// Hz by sample-rate index, for MPEG-2.5, (reserved), MPEG-2 and MPEG-1.
constexpr std::array<std::array<int, 4>, 4> sampleRates = {{
    {11025, 12000, 8000, -1},
    {-1, -1, -1, -1},
    {22050, 24000, 16000, -1},
    {44100, 48000, 32000, -1},
}};

struct FrameHeader {
    int version, layer, bitrateIndex, sampleRateIndex, padding, channelMode;
    uint64_t length;  // in bytes, header included; 0 for free format

    bool SameStream(const FrameHeader& other) const {
        return version == other.version && layer == other.layer &&
               sampleRateIndex == other.sampleRateIndex;
    }
};

std::optional<FrameHeader> parseHeader(std::span<const uint8_t> bytes, uint64_t at) {
    // Frame sync: eleven set bits, all of byte 0 and the top three of byte 1.
    if (at + 4 > bytes.size() || bytes[at] != 0xFF || (bytes[at + 1] & 0xE0) != 0xE0) {
        return std::nullopt;
    }
    const uint8_t b1 = bytes[at + 1], b2 = bytes[at + 2], b3 = bytes[at + 3];
    FrameHeader h{(b1 >> 3) & 3, (b1 >> 1) & 3, b2 >> 4, (b2 >> 2) & 3, (b2 >> 1) & 1, b3 >> 6, 0};
    if (h.version == versionReserved || h.layer == layerReserved || h.bitrateIndex == 15 ||
        h.sampleRateIndex == 3) {
        return std::nullopt;
    }
    if (h.bitrateIndex == 0) {
        return h;  // free format: the length is not in the header
    }
    const bool mpeg1 = h.version == versionMpeg1;
    const int table = mpeg1 ? 3 - h.layer : (h.layer == layer1 ? 3 : 4);
    const uint64_t bitrate = static_cast<uint64_t>(bitrates[table][h.bitrateIndex]) * 1000;
    const uint64_t rate = static_cast<uint64_t>(sampleRates[h.version][h.sampleRateIndex]);
    if (h.layer == layer1) {
        h.length = (12 * bitrate / rate + h.padding) * 4;
    } else {
        // For example MPEG-1 layer III at 128 kbit/s and 44100 Hz: 144 * 128000 / 44100 = 417
        // bytes by integer division, 418 with padding.
        const uint64_t factor = (!mpeg1 && h.layer == layer3) ? 72 : 144;
        h.length = factor * bitrate / rate + h.padding;
    }
    return h;
}

uint64_t id3v2Length(std::span<const uint8_t> bytes) {
    if (bytes.size() < 10 || std::memcmp(bytes.data(), "ID3", 3) != 0) {
        return 0;
    }
    uint64_t size = 0;
    // Syncsafe size, seven bits per byte: 00 00 02 01 gives (2 << 7) | 1 = 257, so the tag takes
    // 267 bytes with its header.
    for (int i = 6; i < 10; ++i) {
        if (bytes[i] & 0x80) {
            return 0;  // not a syncsafe size: not a tag
        }
        size = (size << 7) | bytes[i];
    }
    const bool footer = (bytes[5] & 0x10) != 0;
    return 10 + size + (footer ? 10 : 0);
}

bool startsWith(std::span<const uint8_t> bytes, uint64_t at, const char* text) {
    const size_t length = std::strlen(text);
    return at + length <= bytes.size() && std::memcmp(bytes.data() + at, text, length) == 0;
}

// Tags that may close an MP3 file after its last frame.
bool closingTag(std::span<const uint8_t> bytes, uint64_t at) {
    return startsWith(bytes, at, "TAG") || startsWith(bytes, at, "APETAGEX") ||
           startsWith(bytes, at, "LYRICS") || startsWith(bytes, at, "ID3");
}

uint32_t bigEndian32(std::span<const uint8_t> bytes, uint64_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
           (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// The frame count of a Xing/Info header in the first frame (the encoder's count of the frames
// after it), if there is one.
std::optional<uint64_t> announcedFrames(std::span<const uint8_t> bytes, uint64_t at,
                                        const FrameHeader& h) {
    if (h.layer != layer3) {
        return std::nullopt;
    }
    const bool mono = h.channelMode == channelModeMono;
    // Bytes of side information after the four-byte header, by version and mono; the Xing/Info tag
    // follows them.
    const uint64_t sideInfo = h.version == versionMpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const uint64_t tag = at + 4 + sideInfo;
    if (!startsWith(bytes, tag, "Xing") && !startsWith(bytes, tag, "Info")) {
        return std::nullopt;
    }
    // The tag needs its four-byte name, flags and count inside both the file and the frame; flag
    // bit 0 says the count is present.
    if (tag + 12 > bytes.size() || tag + 12 > at + h.length ||
        (bigEndian32(bytes, tag + 4) & 1) == 0) {
        return std::nullopt;
    }
    return bigEndian32(bytes, tag + 8);
}

}  // namespace

quell::Result<uint64_t> CheckMpegStream(std::span<const uint8_t> file) {
    if (file.empty()) {
        return quell::Fail("mp3: the file is empty");
    }
    const uint64_t start = id3v2Length(file);
    const auto first = parseHeader(file, start);
    if (!first) {
        return quell::Fail(quell::Format("mp3: not MPEG audio: no frame header at byte %llu",
                                         static_cast<unsigned long long>(start)));
    }
    if (first->length == 0) {
        return uint64_t{1};  // free format cannot be walked; the decoder has the last word
    }
    const auto announced = announcedFrames(file, start, *first);
    uint64_t frames = 0;
    uint64_t at = start;
    // At least one frame is read before a closing tag can end the walk.
    while (at < file.size() && !(frames > 0 && closingTag(file, at))) {
        const auto header = parseHeader(file, at);
        // A free-format frame after the first has no length to step by, so it fails like a damaged
        // header.
        if (!header || !header->SameStream(*first) || header->length == 0) {
            return quell::Fail(quell::Format("mp3: damaged: no frame header at byte %llu",
                                             static_cast<unsigned long long>(at)));
        }
        if (at + header->length > file.size()) {
            return quell::Fail(
                quell::Format("mp3: cut short: the frame at byte %llu ends past "
                              "the end of the file",
                              static_cast<unsigned long long>(at)));
        }
        at += header->length;
        ++frames;
    }
    // The walk counts the Xing/Info frame itself, which its own count leaves out, hence the + 1;
    // the message reports both without it.
    if (announced && frames != *announced + 1) {
        return quell::Fail(quell::Format("mp3: cut short: %llu of %llu frames",
                                         static_cast<unsigned long long>(frames - 1),
                                         static_cast<unsigned long long>(*announced)));
    }
    // The count includes a Xing/Info frame when there is one.
    return frames;
}

}  // namespace engine
