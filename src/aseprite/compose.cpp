// Frame composition: decode each cel chunk of a frame (0x2005, compressed cels only) and copy its
// pixels onto a transparent canvas in chunk order. Colour bytes are copied as they are (straight
// alpha, never blended with what lies below); only alpha is scaled by the cel's opacity.
#include <zlib.h>

#include <algorithm>

#include "aseprite/internal.h"
#include "common/format.h"

namespace aseprite {
namespace {

// Runs a zlib stream to its end, keeping at most `keep` bytes of what it inflates.
quell::Result<std::vector<uint8_t>> inflateStream(std::span<const uint8_t> compressed, size_t keep) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return quell::Fail("zlib: cannot start the decompressor", ErrorInflate);
    }
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());

    std::vector<uint8_t> out;
    uint8_t block[1 << 15];
    int rc = Z_OK;
    while (rc == Z_OK) {
        stream.next_out = block;
        stream.avail_out = sizeof block;
        rc = inflate(&stream, Z_NO_FLUSH);
        const size_t produced = sizeof block - stream.avail_out;
        const size_t room = keep - std::min(keep, out.size());
        out.insert(out.end(), block, block + std::min(produced, room));
        if (rc == Z_BUF_ERROR && stream.avail_in == 0) {
            break;  // the input ran out before the stream ended
        }
    }
    const std::string message = stream.msg != nullptr ? stream.msg : "";
    inflateEnd(&stream);
    if (rc == Z_STREAM_END) {
        return out;
    }
    if (rc == Z_BUF_ERROR || (rc == Z_OK && stream.avail_in == 0)) {
        return quell::Fail("zlib: unexpected end of compressed data", ErrorInflate);
    }
    return quell::Fail("zlib: " + (message.empty() ? std::string("invalid compressed data") : message),
                       ErrorInflate);
}

// Colour of one cel pixel before opacity, by the header's colour depth.
inline void pixelColour(const uint8_t* p, uint16_t colorDepth, uint8_t rgba[4]) {
    switch (colorDepth) {
        case 32:
            std::copy_n(p, 4, rgba);
            break;
        case 16:
            rgba[0] = rgba[1] = rgba[2] = p[0];
            rgba[3] = p[1];
            break;
        case 8:
            rgba[0] = rgba[1] = rgba[2] = p[0];
            rgba[3] = 255;
            break;
        default:
            std::fill_n(rgba, 4, 0);
    }
}

}  // namespace

size_t bytesPerPixel(uint16_t colorDepth) { return std::max<size_t>(colorDepth / 8, 1); }

quell::Result<Cel> parseCelChunk(std::span<const uint8_t> body, size_t bytesPerCelPixel) {
    Cursor c(body);
    Cel cel;
    quell::Status status = c.Read(cel.LayerIndex)
                               .and_then([&] { return c.Read(cel.X); })
                               .and_then([&] { return c.Read(cel.Y); })
                               .and_then([&] { return c.Read(cel.Opacity); })
                               .and_then([&] { return c.Read(cel.Type); })
                               .and_then([&] { return c.Read(cel.ZIndex); });
    if (!status) {
        return quell::Fail(status.error());
    }
    c.Skip(5);  // reserved
    if (cel.Type != CelTypeCompressedImage) {
        return quell::Fail(quell::Format("unsupported cel type: %d", cel.Type), ErrorUnsupportedCel);
    }
    status = c.Read(cel.Width).and_then([&] { return c.Read(cel.Height); });
    if (!status) {
        return quell::Fail(status.error());
    }
    const size_t pixelBytes = size_t{cel.Width} * cel.Height * bytesPerCelPixel;
    auto pixels = inflateStream(c.Rest(), pixelBytes);
    if (!pixels) {
        return quell::Fail(pixels.error());
    }
    cel.Pixels = std::move(*pixels);
    return cel;
}

quell::Status drawCelToImage(Picture& canvas, const Cel& cel, uint16_t colorDepth) {
    if (cel.Pixels.empty()) {
        return quell::Fail("no pixel data", ErrorNoPixelData);
    }
    const int64_t bpp = static_cast<int64_t>(bytesPerPixel(colorDepth));
    const int64_t available = static_cast<int64_t>(cel.Pixels.size());
    // Only the columns and rows that land on the canvas are visited; the rest would be dropped.
    const int64_t xBegin = std::max<int64_t>(0, -int64_t{cel.X});
    const int64_t xEnd = std::min<int64_t>(cel.Width, int64_t{canvas.Width} - cel.X);
    const int64_t yBegin = std::max<int64_t>(0, -int64_t{cel.Y});
    const int64_t yEnd = std::min<int64_t>(cel.Height, int64_t{canvas.Height} - cel.Y);
    for (int64_t y = yBegin; y < yEnd; ++y) {
        uint8_t* row = canvas.Pixels.data() + (cel.Y + y) * int64_t{canvas.Width} * 4;
        for (int64_t x = xBegin; x < xEnd; ++x) {
            const int64_t pixelIndex = (y * cel.Width + x) * bpp;
            if (pixelIndex + bpp > available) {
                return {};  // the data ends here; every later pixel lies further on
            }
            uint8_t* out = row + (cel.X + x) * 4;
            pixelColour(cel.Pixels.data() + pixelIndex, colorDepth, out);
            out[3] = static_cast<uint8_t>(out[3] * cel.Opacity / 255);
        }
    }
    return {};
}

quell::Result<Picture> File::GetFrameImage(int64_t frameIndex) const {
    if (frameIndex < 0 || frameIndex >= static_cast<int64_t>(Frames.size())) {
        return quell::Fail(
            quell::Format("frame index %lld out of range", static_cast<long long>(frameIndex)),
            ErrorFrameOutOfRange);
    }
    Picture canvas;
    canvas.Width = Header.Width;
    canvas.Height = Header.Height;
    canvas.Pixels.assign(size_t{Header.Width} * Header.Height * 4, 0);

    for (const Chunk& chunk : Frames[frameIndex].Chunks) {
        if (chunk.Type != ChunkTypeCel) {
            continue;
        }
        auto cel = parseCelChunk(chunk.Data, bytesPerPixel(Header.ColorDepth));
        if (!cel) {
            continue;  // a cel that cannot be decoded is left out of the frame
        }
        (void)drawCelToImage(canvas, *cel, Header.ColorDepth);
    }
    return canvas;
}

}  // namespace aseprite
