// Loading: the file header, the frame and chunk container, and the tags of every tags chunk.
// Every count and size from the file is checked against the bytes that remain before anything is
// reserved for it, so a short hostile file cannot make the reader allocate much.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "aseprite/aseprite.h"
#include "aseprite/internal.h"
#include "common/format.h"

namespace aseprite {
namespace {

constexpr size_t frameHeaderBytes = 16;
constexpr size_t chunkHeaderBytes = 6;

// Reads a whole file; the error names the operation and the path, as the OS reports it.
quell::Result<std::vector<uint8_t>> readWholeFile(const std::string& filename) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(filename.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        return quell::Fail(quell::Format("open %s: %s", filename.c_str(), std::strerror(errno)));
    }
    std::vector<uint8_t> bytes;
    uint8_t block[1 << 16];
    for (;;) {
        const size_t got = std::fread(block, 1, sizeof block, file.get());
        bytes.insert(bytes.end(), block, block + got);
        if (got < sizeof block) {
            break;
        }
    }
    if (std::ferror(file.get())) {
        return quell::Fail(quell::Format("read %s: %s", filename.c_str(), std::strerror(errno)));
    }
    return bytes;
}

}  // namespace

quell::Result<File> LoadFile(const std::string& filename) {
    auto bytes = readWholeFile(filename);
    if (!bytes) {
        return quell::Fail(
            quell::Error::Wrap("failed to read file: ", bytes.error(), ErrorReadFile));
    }
    return ParseFile(*bytes);
}

quell::Result<File> ParseFile(std::span<const uint8_t> data) {
    Cursor cursor(data);
    auto header = readHeader(cursor);
    if (!header) {
        return quell::Fail(
            quell::Error::Wrap("failed to read header: ", header.error(), ErrorReadHeader));
    }
    if (header->MagicNumber != HeaderMagicNumber) {
        return quell::Fail(quell::Format("invalid magic number: %x", header->MagicNumber),
                           ErrorInvalidMagic);
    }
    const uint64_t canvasPixels = uint64_t{header->Width} * header->Height;
    if (canvasPixels > MaxCanvasPixels) {
        return quell::Fail(
            quell::Format("canvas %ux%u is too large (at most %llu pixels)", header->Width,
                          header->Height, static_cast<unsigned long long>(MaxCanvasPixels)),
            ErrorCanvasTooLarge);
    }

    File file;
    file.Header = *header;
    file.Frames.reserve(std::min<size_t>(header->Frames, cursor.Remaining() / frameHeaderBytes));
    for (int i = 0; i < header->Frames; ++i) {
        auto frame = readFrame(cursor);
        if (!frame) {
            return quell::Fail(quell::Error::Wrap(quell::Format("failed to read frame %d: ", i),
                                                  frame.error(), ErrorReadFrame));
        }
        for (const Chunk& chunk : frame->Chunks) {
            if (chunk.Type != ChunkTypeTags) {
                continue;
            }
            // A malformed tags chunk contributes nothing and is not an error.
            if (auto tags = parseTagsChunk(chunk.Data)) {
                std::move(tags->begin(), tags->end(), std::back_inserter(file.Tags));
            }
        }
        file.Frames.push_back(std::move(*frame));
    }
    return file;
}

quell::Result<Header> readHeader(Cursor& c) {
    Header h;
    quell::Status status = c.Read(h.FileSize)
                               .and_then([&] { return c.Read(h.MagicNumber); })
                               .and_then([&] { return c.Read(h.Frames); })
                               .and_then([&] { return c.Read(h.Width); })
                               .and_then([&] { return c.Read(h.Height); })
                               .and_then([&] { return c.Read(h.ColorDepth); })
                               .and_then([&] { return c.Read(h.Flags); })
                               .and_then([&] { return c.Read(h.Speed); })
                               .and_then([&] {
                                   c.Skip(8);
                                   return c.Read(h.Transparent);
                               })
                               .and_then([&] {
                                   c.Skip(3);
                                   return c.Read(h.Colors);
                               })
                               .and_then([&] { return c.Read(h.PixelWidth); })
                               .and_then([&] { return c.Read(h.PixelHeight); })
                               .and_then([&] { return c.Read(h.GridX); })
                               .and_then([&] { return c.Read(h.GridY); })
                               .and_then([&] { return c.Read(h.GridWidth); })
                               .and_then([&] { return c.Read(h.GridHeight); });
    if (!status) {
        return quell::Fail(status.error());
    }
    c.Skip(84);  // reserved; a file cut short in here still has a complete header
    return h;
}

quell::Result<Frame> readFrame(Cursor& c) {
    Frame frame;
    FrameHeader& h = frame.Header;
    quell::Status status = c.Read(h.BytesInFrame)
                               .and_then([&] { return c.Read(h.MagicNumber); })
                               .and_then([&] { return c.Read(h.OldChunks); })
                               .and_then([&] { return c.Read(h.Duration); })
                               .and_then([&] {
                                   c.Skip(2);
                                   return c.Read(h.NewChunks);
                               });
    if (!status) {
        return quell::Fail(status.error());
    }

    const uint32_t numChunks = h.NewChunks != 0 ? h.NewChunks : h.OldChunks;
    frame.Chunks.reserve(std::min<size_t>(numChunks, c.Remaining() / chunkHeaderBytes));
    for (uint32_t j = 0; j < numChunks; ++j) {
        auto chunk = readChunk(c);
        if (!chunk) {
            return quell::Fail(quell::Error::Wrap(quell::Format("failed to read chunk %u: ", j),
                                                  chunk.error(), ErrorReadChunk));
        }
        frame.Chunks.push_back(std::move(*chunk));
    }
    return frame;
}

quell::Result<Chunk> readChunk(Cursor& c) {
    Chunk chunk;
    quell::Status status = c.Read(chunk.Size).and_then([&] { return c.Read(chunk.Type); });
    if (!status) {
        return quell::Fail(status.error());
    }
    if (chunk.Size < chunkHeaderBytes) {
        // The size counts the chunk's own header, so anything smaller cannot be a chunk.
        return quell::Fail(
            quell::Format("chunk size %u is smaller than its 6-byte header", chunk.Size),
            ErrorMalformedChunk);
    }
    auto data = c.ReadBytes(chunk.Size - chunkHeaderBytes);
    if (!data) {
        return quell::Fail(data.error());
    }
    chunk.Data = std::move(*data);
    return chunk;
}

}  // namespace aseprite
