// Inflating a compressed cel's zlib stream (RFC 1950, no preset dictionary). The stream is always
// run to its end, so that damage and a wrong checksum are found, but only the bytes a cel can
// draw are kept, straight in the buffer that becomes the cel's pixels.
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <string>

#include "aseprite/internal.h"

namespace aseprite {
namespace {

// Deflate turns one input byte into at most 1032 output bytes, so a first buffer of this many
// bytes per input byte is never larger than the stream can fill.
constexpr size_t maxInflateRatio = 1032;

quell::Error inflateError(int rc, const z_stream& stream) {
    if (rc == Z_BUF_ERROR) {
        return quell::Error("zlib: unexpected end of compressed data", ErrorInflate);
    }
    if (rc == Z_NEED_DICT) {
        return quell::Error("zlib: stream needs a preset dictionary", ErrorInflate);
    }
    const std::string message = stream.msg != nullptr ? stream.msg : "invalid compressed data";
    return quell::Error("zlib: " + message, ErrorInflate);
}

}  // namespace

quell::Result<std::vector<uint8_t>> inflateStream(std::span<const uint8_t> compressed,
                                                  size_t keep) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return quell::Fail("zlib: cannot start the decompressor", ErrorInflate);
    }
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());

    std::vector<uint8_t> out(std::min(keep, compressed.size() * maxInflateRatio));
    size_t kept = 0;
    uint8_t discard[1 << 14];
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (kept == out.size() && kept < keep) {
            out.resize(std::min(keep, std::max<size_t>(2 * kept, 1 << 12)));
        }
        const bool keeping = kept < out.size();
        stream.next_out = keeping ? out.data() + kept : discard;
        stream.avail_out = keeping
                               ? static_cast<uInt>(std::min<size_t>(out.size() - kept, UINT_MAX))
                               : static_cast<uInt>(sizeof discard);
        rc = inflate(&stream, Z_NO_FLUSH);
        if (keeping) {
            kept = static_cast<size_t>(stream.next_out - out.data());
        }
        if (rc == Z_BUF_ERROR && stream.avail_in == 0) {
            break;  // the input ran out before the stream ended
        }
    }
    if (rc != Z_STREAM_END) {
        const quell::Error error = inflateError(rc, stream);
        inflateEnd(&stream);
        return quell::Fail(error);
    }
    inflateEnd(&stream);
    out.resize(kept);
    return out;
}

}  // namespace aseprite
