// The sprite reader: parses Aseprite files into plain records and composes frame pictures.
// It interprets only the header, the frame and chunk container, the tags chunk and compressed
// cels; layers, palettes and every other chunk are kept as raw bytes. No SDL, no game.
// All numbers in the file are little-endian.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/asset_file.h"
#include "common/error.h"

namespace aseprite {

inline constexpr uint16_t HeaderMagicNumber = 0xA5E0;
inline constexpr uint16_t ChunkTypeLayer = 0x2004;
inline constexpr uint16_t ChunkTypeCel = 0x2005;
inline constexpr uint16_t ChunkTypeTags = 0x2018;
inline constexpr uint16_t CelTypeCompressedImage = 2;

// The largest canvas the reader composes (Width x Height); bigger headers are refused at load.
inline constexpr uint64_t MaxCanvasPixels = uint64_t{1} << 26;

// The largest file LoadFile reads. Sprite files run from kilobytes to a few megabytes; 256 MiB is
// far above any of them yet stops a wrong path (a disk image, a video) before it fills memory.
inline constexpr uint64_t MaxFileBytes = uint64_t{1} << 28;

// Loop direction of a tag, stored as read (values above 3 included) and never interpreted.
enum Direction : uint8_t {
    DirectionForward = 0,
    DirectionReverse = 1,
    DirectionPingPong = 2,
    DirectionPingPongRev = 3,
};

// Kinds of the errors the reader produces, for callers that test what lies beneath.
inline constexpr std::string_view ErrorEOF = "aseprite.eof";
inline constexpr std::string_view ErrorUnexpectedEOF = "aseprite.unexpected-eof";
inline constexpr std::string_view ErrorReadFile = "aseprite.read-file";
inline constexpr std::string_view ErrorNotRegularFile = quell::ErrorNotRegularFile;
inline constexpr std::string_view ErrorFileTooLarge = quell::ErrorFileTooLarge;
inline constexpr std::string_view ErrorReadHeader = "aseprite.read-header";
inline constexpr std::string_view ErrorReadFrame = "aseprite.read-frame";
inline constexpr std::string_view ErrorReadChunk = "aseprite.read-chunk";
inline constexpr std::string_view ErrorInvalidMagic = "aseprite.invalid-magic";
inline constexpr std::string_view ErrorMalformedChunk = "aseprite.malformed-chunk";
inline constexpr std::string_view ErrorCanvasTooLarge = "aseprite.canvas-too-large";
inline constexpr std::string_view ErrorFrameOutOfRange = "aseprite.frame-out-of-range";
inline constexpr std::string_view ErrorPictureSize = "aseprite.picture-size";
inline constexpr std::string_view ErrorUnsupportedCel = "aseprite.unsupported-cel";
inline constexpr std::string_view ErrorInflate = "aseprite.inflate";
inline constexpr std::string_view ErrorNoPixelData = "aseprite.no-pixel-data";

// The 128-byte file header; reserved ranges are skipped, not stored.
struct Header {
    uint32_t FileSize = 0;
    uint16_t MagicNumber = 0;
    uint16_t Frames = 0;
    uint16_t Width = 0;
    uint16_t Height = 0;
    uint16_t ColorDepth = 0;
    uint32_t Flags = 0;
    uint16_t Speed = 0;
    uint8_t Transparent = 0;
    uint16_t Colors = 0;
    uint8_t PixelWidth = 0;
    uint8_t PixelHeight = 0;
    int16_t GridX = 0;
    int16_t GridY = 0;
    uint16_t GridWidth = 0;
    uint16_t GridHeight = 0;

    bool operator==(const Header&) const = default;
};

// The 16 bytes that open each frame.
struct FrameHeader {
    uint32_t BytesInFrame = 0;
    uint16_t MagicNumber = 0;
    uint16_t OldChunks = 0;
    uint16_t Duration = 0;
    uint32_t NewChunks = 0;

    bool operator==(const FrameHeader&) const = default;
};

// A view of bytes that the File owns, compared by content.
struct ByteView : std::span<const uint8_t> {
    using std::span<const uint8_t>::span;

    friend bool operator==(const ByteView& a, const ByteView& b) { return std::ranges::equal(a, b); }
    template <std::ranges::contiguous_range Bytes>
        requires(!std::is_same_v<Bytes, ByteView>)
    friend bool operator==(const ByteView& a, const Bytes& b) {
        return std::ranges::equal(a, b);
    }
};

struct Chunk {
    uint32_t Size = 0;  // the whole chunk, its 6 header bytes included
    uint16_t Type = 0;
    ByteView Data;  // the body, inside the bytes of the File that holds the chunk

    bool operator==(const Chunk&) const = default;
};

struct Frame {
    aseprite::FrameHeader Header;
    std::vector<Chunk> Chunks;

    bool operator==(const Frame&) const = default;
};

struct Tag {
    std::string Name;  // the stored bytes, undecoded
    uint16_t FromFrame = 0;
    uint16_t ToFrame = 0;  // inclusive
    uint8_t Direction = DirectionForward;
    uint16_t Repeat = 0;
    std::array<uint8_t, 3> Color{};

    bool operator==(const Tag&) const = default;
};

// One decoded cel chunk; lives only while a frame is composed.
struct Cel {
    uint16_t LayerIndex = 0;
    int16_t X = 0;
    int16_t Y = 0;
    uint8_t Opacity = 0;
    uint16_t Type = 0;
    int16_t ZIndex = 0;
    uint16_t Width = 0;
    uint16_t Height = 0;
};

// A composed frame: Width x Height pixels of R, G, B, A bytes (straight alpha), rows from the top.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;
};

// A rectangle of canvas pixels: what one compose into a kept picture wrote. Outside it, that
// picture is all zero.
struct DrawnArea {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    bool operator==(const DrawnArea&) const = default;
};

struct File {
    aseprite::Header Header;
    std::vector<Frame> Frames;
    std::vector<Tag> Tags;
    // The file's bytes, which every chunk's Data views; never changed, so copies share them.
    std::shared_ptr<const uint8_t[]> Bytes;

    // Composes frame `frameIndex` from its cel chunks onto a new transparent canvas.
    // Fails only for an index outside the frames; a cel that cannot be decoded is skipped.
    quell::Result<Picture> GetFrameImage(int64_t frameIndex) const;

    // Composes frame `frameIndex` into `canvas`, a picture that the caller keeps from one frame to
    // the next: Header.Width x Header.Height pixels of R, G, B, A bytes, rows from the top.
    // `previous` is what the last compose into this canvas drew (an empty area for a canvas that
    // is all zero); only it is cleared, so every byte outside it must be zero. Gives the area this
    // frame drew, to pass back next time. The pixels come out as GetFrameImage's. Fails, and leaves
    // the canvas untouched, for an index outside the frames or a canvas of another size.
    quell::Result<DrawnArea> ComposeFrame(int64_t frameIndex, std::span<uint8_t> canvas,
                                          DrawnArea previous) const;

    // Equal headers, frames and tags; where the bytes are kept does not matter.
    bool operator==(const File& other) const {
        return Header == other.Header && Frames == other.Frames && Tags == other.Tags;
    }
};

// Reads a regular file of at most MaxFileBytes and parses it; anything else is refused unread.
quell::Result<File> LoadFile(const std::string& filename);
// Parses a copy of `data`, which the File then owns.
quell::Result<File> ParseFile(std::span<const uint8_t> data);

}  // namespace aseprite
