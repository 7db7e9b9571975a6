// The editor's picture of a frame, on sprites whose look in the editor is certain: one layer, two
// opaque layers side by side, a translucent layer over an opaque one worked out by hand, and a
// sample the editor itself exported.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "aseprite/aseprite.h"
#include "editor_frame.h"
#include "frame_cels.h"
#include "png_reader.h"
#include "sprite_layers.h"
#include "sprite_writer.h"

namespace sw = spritewriter;
using Rgba = std::array<uint8_t, 4>;

namespace {

// Builds a layer chunk (type 0x2004) of 18 fixed bytes plus the name. The low byte of flags goes
// first, opacity sits at offset 12 and the name's length fills the two bytes at 16; every other
// field stays zero. The cases below pass flags 0 for a hidden layer and 1 for a shown one.
sw::Bytes layer(const std::string& name, uint16_t flags = 1, uint8_t opacity = 255) {
    sw::Bytes body = {uint8_t(flags), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, opacity, 0, 0, 0,
                      uint8_t(name.size()), 0};
    body.insert(body.end(), name.begin(), name.end());
    return sw::Chunk(0x2004, body);
}

// A 2 x 2 cel of one colour on layer onLayer, with its left edge at column x and its top on row 0.
// It holds four RGBA pixels, 16 bytes row by row, so on the 4 x 2 canvas it covers columns x and x
// + 1 of both rows.
sw::Bytes cel(uint16_t onLayer, int16_t x, Rgba colour, uint8_t opacity = 255) {
    sw::Bytes pixels;
    for (int i = 0; i < 4; ++i) {
        pixels.insert(pixels.end(), colour.begin(), colour.end());
    }
    return sw::CompressedCelChunk({.layer = onLayer,
                                   .x = x,
                                   .opacity = opacity,
                                   .width = 2,
                                   .height = 2,
                                   .pixels = pixels});
}

// Writes a one-frame 4 x 2 sprite holding the chunks in the order given, then parses it back, so
// each picture is built from what the parser reads.
aseprite::File sprite(std::vector<sw::Bytes> chunks) {
    return *aseprite::ParseFile(
        sw::WriteSprite({.width = 4, .height = 2, .frames = {{.chunks = std::move(chunks)}}}));
}

// Builds the editor's picture of one frame from the file's layers and that frame's decoded cels;
// frame defaults to the first.
aseprite::Picture editorFrame(const aseprite::File& file, int frame = 0) {
    return spriteinfo::EditorFrame(file, spriteinfo::ReadLayers(file),
                                   spriteinfo::DecodeFrameCels(file, frame));
}

// Reads the RGBA pixel at (x, y) from row-major pixels of four bytes each. On the 4-wide canvas,
// (2, 0) starts at byte (0 x 4 + 2) x 4 = 8 and (1, 1) at byte 20.
Rgba pixel(const aseprite::Picture& picture, int x, int y) {
    const uint8_t* at = &picture.Pixels[(size_t(y) * picture.Width + x) * 4];
    return {at[0], at[1], at[2], at[3]};
}

constexpr Rgba red{200, 0, 0, 255};
constexpr Rgba blue{0, 0, 200, 255};
constexpr Rgba clear{0, 0, 0, 0};

// With one layer the editor's picture must equal the parser's own frame image byte for byte, even
// for a translucent pixel at half cel opacity.
TEST(EditorFrame, OneLayerLooksAsTheGameDrawsIt) {
    const aseprite::File file = sprite({layer("body"), cel(0, 1, {10, 20, 30, 77}, 128)});
    EXPECT_EQ(editorFrame(file).Pixels, file.GetFrameImage(0)->Pixels);
}

// The red cel covers columns 0 and 1 and the blue one columns 2 and 3, so no pixel has both and
// each shows as drawn.
TEST(EditorFrame, OpaqueLayersSideBySideBothShow) {
    const aseprite::Picture picture =
        editorFrame(sprite({layer("left"), layer("right"), cel(0, 0, red), cel(1, 2, blue)}));
    EXPECT_EQ(pixel(picture, 1, 1), red);
    EXPECT_EQ(pixel(picture, 2, 0), blue);
}

// Blue over red at half strength, by hand: alpha 128 + 255 - 128 = 255; red 200 - 200 x 128/255
// and blue 200 x 128/255 both round to 100.
TEST(EditorFrame, TranslucentLayerOverOpaqueOneMixesBySourceOver) {
    // row holds the expected pixels of row 0. The upper cel at x 1 covers columns 1 and 2, so
    // column 0 shows red alone, column 1 mixes the upper pixel over red, column 2 shows the upper
    // pixel over nothing as it is, and column 3 stays clear. Halving strength by pixel alpha, by
    // cel opacity or by layer opacity must give the same row.
    struct Case {
        const char* what;
        sw::Bytes upperLayer;
        sw::Bytes upperCel;
        std::array<Rgba, 4> row;  // pixels (0, 0) to (3, 0)
    } cases[] = {
        {"translucent pixels", layer("fx"), cel(1, 1, {0, 0, 200, 128}),
         {red, {100, 0, 100, 255}, {0, 0, 200, 128}, clear}},
        {"cel opacity", layer("fx"), cel(1, 1, blue, 128),
         {red, {100, 0, 100, 255}, {0, 0, 200, 128}, clear}},
        {"layer opacity", layer("fx", 1, 128), cel(1, 1, blue),
         {red, {100, 0, 100, 255}, {0, 0, 200, 128}, clear}},
        {"transparent pixels", layer("fx"), cel(1, 1, clear), {red, red, clear, clear}},
        {"opaque pixels", layer("fx"), cel(1, 1, blue), {red, blue, blue, clear}},
        {"hidden layer", layer("fx", 0), cel(1, 1, clear), {red, red, clear, clear}},
    };
    // Each case puts the red cel on layer 0 at x 0 and the case's own cel on layer 1 over it.
    for (const Case& c : cases) {
        const aseprite::Picture picture =
            editorFrame(sprite({layer("body"), c.upperLayer, cel(0, 0, red), c.upperCel}));
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(pixel(picture, x, 0), c.row[x]) << c.what << ", x " << x;
        }
    }
}

// The white cel sits on layer 0 but with z-index 1, and the blue cel on layer 1 covers columns 1
// and 2. Column 1, where both lie, must show white, so the z-index lifts that cel above the later
// layer; column 2 has only blue.
TEST(EditorFrame, ZIndexLiftsACelOverTheLayerAbove) {
    sw::Bytes lifted = sw::CompressedCelChunk(
        {.layer = 0, .zIndex = 1, .width = 2, .height = 2, .pixels = sw::Bytes(16, 255)});
    const aseprite::Picture picture =
        editorFrame(sprite({layer("body"), layer("fx"), std::move(lifted), cel(1, 1, blue)}));
    EXPECT_EQ(pixel(picture, 1, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel(picture, 2, 0), blue);
}

// The editor's own export of a sample with a group, hidden layers and overlapping cels; frames 2
// and 3 hold linked cels, which the game leaves out and so the check's picture too.
TEST(EditorFrame, EqualsTheEditorsExportOfALayeredSample) {
    // The directory of sample files comes from a macro the build defines.
    const std::filesystem::path samples = QUELL_SAMPLES_DIR;
    const std::string name = "alpine-alpaca__asefile__layers_and_tags.aseprite";
    auto file = aseprite::LoadFile((samples / name).string());
    ASSERT_TRUE(file);
    // Only frames 0 and 1 are compared; each has an exported PNG named after the sample plus
    // ".frameN.png".
    for (int frame : {0, 1}) {
        auto exported =
            testpng::ReadPng((samples / (name + ".frame" + std::to_string(frame) + ".png")).string());
        ASSERT_TRUE(exported);
        const aseprite::Picture ours = editorFrame(*file, frame);
        // The sizes must match first, so the loop below reads the exported pixels only inside
        // their bounds.
        ASSERT_EQ(ours.Pixels.size(), exported->Pixels.size());
        int differences = 0;
        for (size_t at = 0; at < ours.Pixels.size(); at += 4) {
            // A pixel that both pictures leave fully transparent counts as equal whatever its
            // colour bytes, since alpha 0 shows nothing either way. Every other pixel must match
            // in all four bytes.
            const bool bothClear = ours.Pixels[at + 3] == 0 && exported->Pixels[at + 3] == 0;
            differences += !bothClear && !std::equal(&ours.Pixels[at], &ours.Pixels[at + 4],
                                                     &exported->Pixels[at]);
        }
        EXPECT_EQ(differences, 0) << "frame " << frame;
    }
}

}  // namespace
