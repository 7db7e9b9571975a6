// Parsing: the file header, the frame and chunk container, and the tags of every tags chunk.
// Every count and size from the file is checked against the bytes that remain before anything is
// reserved for it, so a short hostile file cannot make the reader allocate much. Chunk bodies are
// views into the file's bytes, which the File keeps, not copies.
#include <algorithm>
#include <cstring>
#include <memory>

#include "aseprite/aseprite.h"
#include "aseprite/internal.h"
#include "common/format.h"

namespace aseprite {
namespace {

constexpr size_t frameHeaderBytes = 16;
constexpr size_t chunkHeaderBytes = 6;

}  // namespace

quell::Result<File> parseOwnedBytes(std::shared_ptr<const uint8_t[]> bytes, size_t size) {
    auto file = parseContainer({bytes.get(), size});
    if (file) {
        file->Bytes = std::move(bytes);
    }
    return file;
}

quell::Result<File> ParseFile(std::span<const uint8_t> data) {
    auto copy = std::make_shared_for_overwrite<uint8_t[]>(data.size());
    if (!data.empty()) {
        std::memcpy(copy.get(), data.data(), data.size());
    }
    return parseOwnedBytes(std::move(copy), data.size());
}

quell::Result<File> parseContainer(std::span<const uint8_t> data) {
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
    quell::Status status = FieldReader(c)
                               .Read(h.FileSize)
                               .Read(h.MagicNumber)
                               .Read(h.Frames)
                               .Read(h.Width)
                               .Read(h.Height)
                               .Read(h.ColorDepth)
                               .Read(h.Flags)
                               .Read(h.Speed)
                               .Skip(8)  // reserved
                               .Read(h.Transparent)
                               .Skip(3)  // reserved
                               .Read(h.Colors)
                               .Read(h.PixelWidth)
                               .Read(h.PixelHeight)
                               .Read(h.GridX)
                               .Read(h.GridY)
                               .Read(h.GridWidth)
                               .Read(h.GridHeight)
                               .Status();
    if (!status) {
        return quell::Fail(status.error());
    }
    c.Skip(84);  // reserved; a file cut short in here still has a complete header
    return h;
}

quell::Result<Frame> readFrame(Cursor& c) {
    Frame frame;
    FrameHeader& h = frame.Header;
    quell::Status status = FieldReader(c)
                               .Read(h.BytesInFrame)
                               .Read(h.MagicNumber)
                               .Read(h.OldChunks)
                               .Read(h.Duration)
                               .Skip(2)  // reserved
                               .Read(h.NewChunks)
                               .Status();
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
    quell::Status status = FieldReader(c).Read(chunk.Size).Read(chunk.Type).Status();
    if (!status) {
        return quell::Fail(status.error());
    }
    if (chunk.Size < chunkHeaderBytes) {
        // The size counts the chunk's own header, so anything smaller cannot be a chunk.
        return quell::Fail(
            quell::Format("chunk size %u is smaller than its 6-byte header", chunk.Size),
            ErrorMalformedChunk);
    }
    auto data = c.ReadView(chunk.Size - chunkHeaderBytes);
    if (!data) {
        return quell::Fail(data.error());
    }
    chunk.Data = ByteView(data->data(), data->size());
    return chunk;
}

}  // namespace aseprite
