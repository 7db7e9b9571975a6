// Writes the sprite-writer seeds of fuzz/corpus/aseprite_fuzz: small files that between them reach
// every part of the reader (tags, cels of each depth, raw and linked cels, damaged streams, streams
// longer than their cels and odd containers), so that fuzzing starts deep instead of from nothing. Run it by hand after changing
// a seed: aseprite_seeds fuzz/corpus/aseprite_fuzz
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "sprite_writer.h"

namespace sw = spritewriter;

namespace {

// Repeats `pattern` `count` times, adding the repeat index to every byte (wrapping past 255), so
// that no two pixels are alike; pixels(2, {10, 20}) gives 10, 20, 11, 21.
sw::Bytes pixels(size_t count, std::vector<uint8_t> pattern) {
    sw::Bytes bytes;
    for (size_t i = 0; i < count; ++i) {
        for (uint8_t b : pattern) {
            bytes.push_back(static_cast<uint8_t>(b + i));
        }
    }
    return bytes;
}

// Three 4 x 4 frames: a tags chunk with a name holding byte 0xff and a quote, a tags chunk of type
// 0x2018 built by hand from TagsBody, and a tag whose start 9 lies after its end 1 and past the
// three frames, with direction 7.
sw::Bytes tags() {
    return sw::WriteSprite(
        {.width = 4,
         .height = 4,
         .frames = {
             {.chunks =
                  {sw::LayerChunk("Body"),
                   sw::TagsChunk(
                       {{.name = "Idle", .to = 1, .color = {1, 2, 3}},
                        {.name = "W\xffk\"", .from = 2, .to = 2, .direction = 2, .repeat = 3}})}},
             {.chunks = {sw::Chunk(0x2018, sw::TagsBody({{.name = "Lost"}}, 3))}},
             {.chunks = {sw::TagsChunk({{.name = "", .from = 9, .to = 1, .direction = 7}})}}}});
}

// The short data is three pixels (12 bytes) cut to 10, while its 2 x 2 cel needs 16 bytes.
sw::Bytes depth32() {
    sw::Bytes shortData = pixels(3, {10, 20, 30, 128});
    shortData.resize(10);
    // The first cel starts left of the canvas (x -2) and the second, at half opacity, runs past
    // the 6 x 5 canvas to the right and below.
    return sw::WriteSprite(
        {.width = 6,
         .height = 5,
         .frames = {{.chunks = {sw::CompressedCelChunk({.x = -2,
                                                        .y = 1,
                                                        .width = 4,
                                                        .height = 3,
                                                        .pixels = pixels(12, {200, 10, 10, 255})}),
                                sw::CompressedCelChunk({.x = 3,
                                                        .y = 3,
                                                        .opacity = 128,
                                                        .width = 4,
                                                        .height = 3,
                                                        .pixels = pixels(12, {0, 0, 0, 0})})}},
                    {.chunks = {sw::CompressedCelChunk(
                         {.x = 1, .y = 1, .width = 2, .height = 2, .pixels = shortData})}}}});
}

// Two bytes a pixel: pixels(9, {90, 200}) gives the 18 bytes of the 3 x 3 cel, which ends on the
// canvas's right edge.
sw::Bytes depth16() {
    return sw::WriteSprite(
        {.width = 4,
         .height = 4,
         .colorDepth = 16,
         .frames = {{.chunks = {sw::CompressedCelChunk(
                         {.x = 1, .width = 3, .height = 3, .pixels = pixels(9, {90, 200})})}}}});
}

// Indexed, as an old editor wrote it: only the old chunk count, raw and linked cels.
sw::Bytes depth8() {
    // pixels(8, {7}) gives indices 7 to 14, so the cel's first pixel is the transparent index 7.
    return sw::WriteSprite(
        {.width = 4,
         .height = 4,
         .colorDepth = 8,
         .frames = {{.chunks = {sw::RawCelChunk({.width = 2, .height = 2, .pixels = {1, 2, 3, 4}}),
                                sw::CompressedCelChunk(
                                    {.y = 2, .width = 4, .height = 2, .pixels = pixels(8, {7})})},
                     .newChunks = 0},
                    {.chunks = {sw::LinkedCelChunk(0, 0, 0, 0)}, .newChunks = 0}},
         .transparentIndex = 7});
}

// Three bytes a pixel: four pixels of {1, 2, 3} make the 12 bytes of the 2 x 2 cel.
sw::Bytes depth24() {
    return sw::WriteSprite(
        {.width = 3,
         .height = 3,
         .colorDepth = 24,
         .frames = {{.chunks = {sw::CompressedCelChunk(
                         {.width = 2, .height = 2, .pixels = pixels(4, {1, 2, 3})})}}}});
}

sw::Bytes damagedStreams() {
    // A sound zlib stream of the 16 bytes a 2 x 2 cel needs; the variants flip a bit of its
    // trailing checksum, change its first header byte, drop its last 5 bytes, or hold no bytes at
    // all.
    const sw::Bytes good = sw::Deflate(pixels(4, {5, 6, 7, 8}));
    sw::Bytes badChecksum = good;
    badChecksum.back() ^= 1;
    sw::Bytes badHeader = good;
    badHeader[0] = 0x12;
    const sw::Bytes cut(good.begin(), good.end() - 5);
    const sw::Bytes cel = sw::CompressedCelBody({.width = 2, .height = 2, .pixels = {1, 2, 3, 4}});
    std::vector<sw::Bytes> chunks;
    for (const sw::Bytes& stream : {badChecksum, badHeader, cut, sw::Deflate({})}) {
        chunks.push_back(sw::CompressedCelChunk({.width = 2, .height = 2, .stream = stream}));
    }
    // A cel chunk whose body stops after its first 13 bytes.
    chunks.push_back(sw::Chunk(0x2005, sw::Bytes(cel.begin(), cel.begin() + 13)));
    // A cel body built by hand with 3 as its fifth argument and eight bytes of 1 as its data.
    chunks.push_back(sw::Chunk(0x2005, sw::CelBody(0, 0, 0, 255, 3, sw::Bytes(8, 1))));
    return sw::WriteSprite({.width = 2, .height = 2, .frames = {{.chunks = chunks}}});
}

sw::Bytes oddContainer() {
    // Zero width, a frame magic of 0x1234, an old chunk count of 9 for two chunks and a file size
    // of 5 that the bytes do not match; the second frame still holds a 1 x 1 cel.
    return sw::WriteSprite(
        {.width = 0,
         .height = 3,
         .frames = {{.chunks = {sw::Chunk(0x2020, {}), sw::Chunk(0x2022, sw::Bytes{1, 2, 3})},
                     .magic = 0x1234,
                     .oldChunks = 9},
                    {.chunks = {sw::CompressedCelChunk({.width = 1, .height = 1, .pixels = {1}})}}},
         .fileSize = 5});
}

// Streams that hold more pixels than their cel: a sound one, whose cel is drawn, and one with a
// wrong checksum past the cel's pixels, which must still be found. The cels move from frame to
// frame, so that a kept picture has to clear what the frame before drew.
sw::Bytes longStreams() {
    // 40 pixels (160 bytes), against the 4 and 9 pixels the cels below take; the flipped checksum
    // byte sits after all of them.
    const sw::Bytes good = sw::Deflate(pixels(40, {50, 60, 70, 255}));
    sw::Bytes badChecksum = good;
    badChecksum.back() ^= 1;
    return sw::WriteSprite(
        {.width = 5,
         .height = 4,
         .frames = {{.chunks = {sw::CompressedCelChunk(
                         {.x = 1, .y = 1, .width = 2, .height = 2, .stream = good})}},
                    {.chunks = {sw::CompressedCelChunk(
                                    {.x = 3, .y = 0, .width = 3, .height = 3, .stream = good}),
                                sw::CompressedCelChunk(
                                    {.width = 2, .height = 2, .stream = badChecksum})}}}});
}

sw::Bytes cutShort() {
    // The tags seed less its last 7 bytes, so the file ends inside its last frame.
    sw::Bytes bytes = tags();
    bytes.resize(bytes.size() - 7);
    return bytes;
}

sw::Bytes chunkSizeBelowHeader() {
    // One 0x2004 chunk with two body bytes and 3 given as its size, the case the seed's file name
    // carries.
    return sw::WriteSprite(
        {.width = 2, .height = 2, .frames = {{.chunks = {sw::Chunk(0x2004, sw::Bytes{9, 9}, 3)}}}});
}

}  // namespace

int main(int argc, char** argv) {
    // The one argument is the corpus directory, which must already exist: the files are opened in
    // it, not created with it.
    if (argc != 2) {
        std::fprintf(stderr, "usage: aseprite_seeds DIR\n");
        return 1;
    }
    const std::vector<std::pair<std::string, sw::Bytes>> seeds = {
        {"writer-tags.aseprite", tags()},
        {"writer-depth32.aseprite", depth32()},
        {"writer-depth16.aseprite", depth16()},
        {"writer-depth8-old-count.aseprite", depth8()},
        {"writer-depth24.aseprite", depth24()},
        {"writer-damaged-streams.aseprite", damagedStreams()},
        {"writer-long-streams.aseprite", longStreams()},
        {"writer-odd-container.aseprite", oddContainer()},
        {"writer-cut-short.aseprite", cutShort()},
        {"writer-chunk-size-3.aseprite", chunkSizeBelowHeader()},
    };
    // Seeds are written in order and the run stops at the first that fails, leaving the ones
    // before it written; a file of the same name is overwritten.
    for (const auto& [name, bytes] : seeds) {
        const std::filesystem::path path = std::filesystem::path(argv[1]) / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        // A stream that failed to open also fails the write, so this one check covers both.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
