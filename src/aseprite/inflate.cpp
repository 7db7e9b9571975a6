// Inflating a compressed cel's zlib stream (RFC 1950, no preset dictionary). libdeflate inflates
// the whole stream at once, straight into a buffer of the cel's size or into the caller's own
// bytes; each thread keeps one decompressor and one buffer, so composing a frame sets up and
// allocates nothing per cel. A stream that libdeflate does not take whole (damaged, cut short, a
// wrong checksum, or more bytes than the cel holds) is run again through zlib's streaming
// inflater, which names the fault in zlib's words and runs a stream that is too long to its end
// while keeping only what the cel can draw.
// One difference remains: libdeflate takes what deflate reserves (length codes 286 and 287,
// distance codes 30 and 31, a block header declaring more than 286 or 30 of them, a code-length
// code of a single symbol), which zlib refuses. No encoder writes these, so only a stream made by
// hand, with a checksum that matches, is drawn where zlib alone would leave it out.
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <string>

#include "aseprite/internal.h"

namespace aseprite {
namespace {

// Deflate turns one input byte into at most 1032 output bytes, so a buffer of this many bytes per
// input byte is never larger than the stream can fill.
constexpr size_t maxInflateRatio = 1032;

// A thread gives back a buffer larger than this once a smaller cel comes, so that one huge cel
// does not stay held for the life of the thread.
constexpr size_t keptBufferBytes = size_t{4} << 20;

quell::Error zlibError(int rc, const z_stream& stream) {
    if (rc == Z_BUF_ERROR) {
        return quell::Error("zlib: unexpected end of compressed data", ErrorInflate);
    }
    if (rc == Z_NEED_DICT) {
        return quell::Error("zlib: stream needs a preset dictionary", ErrorInflate);
    }
    const std::string message = stream.msg != nullptr ? stream.msg : "invalid compressed data";
    return quell::Error("zlib: " + message, ErrorInflate);
}

// zlib, streaming: runs the stream to its end and keeps its first `keep` bytes.
quell::Result<std::vector<uint8_t>> zlibInflate(std::span<const uint8_t> compressed, size_t keep) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return quell::Fail("zlib: cannot start the decompressor", ErrorInflate);
    }
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());

    std::vector<uint8_t> out(inflateBufferBytes(compressed, keep));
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
        const quell::Error error = zlibError(rc, stream);
        inflateEnd(&stream);
        return quell::Fail(error);
    }
    inflateEnd(&stream);
    out.resize(kept);
    return out;
}

// One thread's decompressor and the buffer its cels are inflated into.
class CelInflater {
  public:
    // libdeflate alone: the bytes written to `out`, when the stream is sound and fits in it.
    std::optional<size_t> InflateWhole(std::span<const uint8_t> compressed,
                                       std::span<uint8_t> out) {
        size_t inflated = 0;
        if (decompressor_ &&
            libdeflate_zlib_decompress(decompressor_.get(), compressed.data(), compressed.size(),
                                       out.data(), out.size(), &inflated) == LIBDEFLATE_SUCCESS) {
            return inflated;
        }
        return std::nullopt;
    }

    quell::Result<std::span<const uint8_t>> Inflate(std::span<const uint8_t> compressed,
                                                    size_t keep) {
        if (streamed_.capacity() != 0) {
            streamed_ = {};  // given back: zlib's way is rare, and its buffer may be large
        }
        const size_t size = inflateBufferBytes(compressed, keep);
        if (auto inflated = InflateWhole(compressed, {buffer(size), size})) {
            return std::span<const uint8_t>(buffer_.get(), *inflated);
        }
        auto streamed = zlibInflate(compressed, keep);
        if (!streamed) {
            return quell::Fail(streamed.error());
        }
        streamed_ = std::move(*streamed);
        return std::span<const uint8_t>(streamed_);
    }

  private:
    uint8_t* buffer(size_t size) {
        if (size > capacity_ || (capacity_ > keptBufferBytes && size <= keptBufferBytes)) {
            buffer_.reset();  // given back before the new one is taken
            buffer_ = std::make_unique_for_overwrite<uint8_t[]>(size);
            capacity_ = size;
        }
        return buffer_.get();
    }

    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor_{
        libdeflate_alloc_decompressor(), &libdeflate_free_decompressor};
    std::unique_ptr<uint8_t[]> buffer_;
    size_t capacity_ = 0;
    std::vector<uint8_t> streamed_;  // what zlib gave, for the rare stream libdeflate refused
};

CelInflater& threadInflater() {
    thread_local CelInflater inflater;
    return inflater;
}

}  // namespace

size_t inflateBufferBytes(std::span<const uint8_t> compressed, size_t keep) {
    return std::min(keep, compressed.size() * maxInflateRatio);
}

std::optional<size_t> inflateWholeStream(std::span<const uint8_t> compressed,
                                         std::span<uint8_t> out) {
    return threadInflater().InflateWhole(compressed, out);
}

quell::Result<std::span<const uint8_t>> inflateCelStream(std::span<const uint8_t> compressed,
                                                         size_t keep) {
    return threadInflater().Inflate(compressed, keep);
}

}  // namespace aseprite
