// Files saved by the Aseprite editor itself (tests/samples, with their licences): each must load,
// list its tags and compose every frame; where the file has one layer of compressed cels the
// composed frame must equal the editor's own PNG export.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "aseprite/aseprite.h"
#include "png_reader.h"

namespace {

// Directory of the editor's files, set by the build.
const std::filesystem::path samples = QUELL_SAMPLES_DIR;

struct ExpectedTag {
    std::string name;
    int from;
    int to;
    int direction;
    int repeat;

    // Compared field by field, so a tag with a wrong frame range, direction or repeat count fails.
    bool operator==(const ExpectedTag&) const = default;
};

void PrintTo(const ExpectedTag& t, std::ostream* os) {
    *os << t.name << " " << t.from << "-" << t.to << " dir " << t.direction << " x" << t.repeat;
}

// What each editor file is expected to hold: canvas size, colour depth in bits, frame count and
// tags in file order.
struct Sample {
    std::string file;
    int width;
    int height;
    int colorDepth;
    int frames;
    std::vector<ExpectedTag> tags;
};

// Must stay sorted by file name: EveryEditorFileIsListed compares it, unsorted, with the sorted
// directory listing.
const std::vector<Sample> allSamples = {
    {"Lommix__bevy_aseprite_ultra__ball.aseprite", 64, 64, 32, 7, {{"squash", 0, 6, 3, 0}}},
    {"TrigamDev__Aseprite-Parser__old-test.aseprite", 128, 128, 8, 42, {}},
    {"alpine-alpaca__asefile__basic-16x16.aseprite", 16, 16, 32, 1, {}},
    {"alpine-alpaca__asefile__big.aseprite", 256, 256, 32, 1, {}},
    {"alpine-alpaca__asefile__grayscale.aseprite", 64, 64, 16, 1, {}},
    {"alpine-alpaca__asefile__layers_and_tags.aseprite",
     16,
     16,
     32,
     4,
     {{"T1", 0, 1, 0, 0}, {"T3", 1, 3, 0, 0}, {"T2", 3, 3, 0, 0}}},
    {"alpine-alpaca__asefile__user_data.aseprite",
     16,
     16,
     32,
     8,
     {{"Tag 0", 0, 1, 0, 0}, {"Tag 1", 3, 4, 0, 0}, {"Tag 2", 6, 7, 0, 0}}},
    {"aseprite__aseprite__tags3.aseprite",
     4,
     4,
     32,
     12,
     {{"forward", 0, 3, 0, 0}, {"reverse", 4, 7, 1, 0}, {"pingpong", 8, 11, 2, 0}}},
    {"blob1807__odin-aseprite__512x512-colinbellino.aseprite", 512, 512, 32, 1, {}},
    {"kayahr__aseprite__kayahr.aseprite",
     32,
     32,
     32,
     1,
     {{"Tag1", 0, 0, 0, 0}, {"Tag2", 0, 0, 3, 2}}},
};

TEST(Samples, EveryEditorFileIsListed) {
    std::vector<std::string> onDisk;
    for (const auto& entry : std::filesystem::directory_iterator(samples)) {
        if (entry.path().extension() == ".aseprite") {
            onDisk.push_back(entry.path().filename().string());
        }
    }
    // Directory order is unspecified, so the names are sorted before being compared.
    std::sort(onDisk.begin(), onDisk.end());
    std::vector<std::string> listed;
    for (const Sample& s : allSamples) {
        listed.push_back(s.file);
    }
    // A file added to the directory but not to allSamples, or listed but missing, fails here.
    EXPECT_EQ(onDisk, listed);
}

TEST(Samples, LoadWithTheirTagsAndComposeEveryFrame) {
    for (const Sample& sample : allSamples) {
        SCOPED_TRACE(sample.file);
        auto file = aseprite::LoadFile((samples / sample.file).string());
        ASSERT_TRUE(file) << file.error().Text();
        EXPECT_EQ(file->Header.Width, sample.width);
        EXPECT_EQ(file->Header.Height, sample.height);
        EXPECT_EQ(file->Header.ColorDepth, sample.colorDepth);
        EXPECT_EQ(file->Frames.size(), size_t(sample.frames));
        std::vector<ExpectedTag> tags;
        for (const aseprite::Tag& t : file->Tags) {
            tags.push_back({t.Name, t.FromFrame, t.ToFrame, t.Direction, t.Repeat});
        }
        EXPECT_EQ(tags, sample.tags);
        for (int i = 0; i < sample.frames; ++i) {
            auto picture = file->GetFrameImage(i);
            ASSERT_TRUE(picture) << "frame " << i << ": " << picture.error().Text();
            // Each composed frame is the full canvas at four bytes per pixel, whatever the file's
            // colour depth.
            EXPECT_EQ(picture->Pixels.size(), size_t(sample.width) * sample.height * 4);
        }
    }
}

// Colour only matters where a pixel shows; the editor writes any colour under alpha 0.
int countDifferences(const aseprite::Picture& ours, const aseprite::Picture& editor) {
    int differences = 0;
    // Steps one RGBA pixel at a time over our picture and reads the same offset in the editor's,
    // so both must be the same size, which the caller checks first.
    for (size_t p = 0; p + 3 < ours.Pixels.size(); p += 4) {
        // Visibility is taken from the editor's alpha.
        const bool visible = editor.Pixels[p + 3] != 0;
        for (size_t c = 0; c < 4; ++c) {
            // Alpha is always compared; colour channels only where the editor's pixel is visible.
            if ((c == 3 || visible) && ours.Pixels[p + c] != editor.Pixels[p + c]) {
                // Only the first five differences are reported, but all are counted.
                if (++differences <= 5) {
                    // p / 4 is the pixel index; the remainder and the quotient by the width give
                    // its column and row.
                    ADD_FAILURE() << "pixel " << p / 4 % ours.Width << "," << p / 4 / ours.Width
                                  << " channel " << c << ": ours " << int(ours.Pixels[p + c])
                                  << ", editor " << int(editor.Pixels[p + c]);
                }
            }
        }
    }
    return differences;
}

// Only the files with a single layer of compressed cels are compared, since their editor export is
// the frame itself.
TEST(Samples, SingleLayerFramesEqualTheEditorsExport) {
    for (const std::string name :
         {"alpine-alpaca__asefile__basic-16x16.aseprite", "alpine-alpaca__asefile__big.aseprite",
          "alpine-alpaca__asefile__grayscale.aseprite"}) {
        SCOPED_TRACE(name);
        auto file = aseprite::LoadFile((samples / name).string());
        ASSERT_TRUE(file) << file.error().Text();
        auto ours = file->GetFrameImage(0);
        // The editor's export of frame 0 sits next to the sprite, named after it with
        // ".frame0.png" appended.
        auto editor = testpng::ReadPng((samples / (name + ".frame0.png")).string());
        ASSERT_TRUE(ours);
        ASSERT_TRUE(editor) << editor.error().Text();
        ASSERT_EQ(ours->Width, editor->Width);
        ASSERT_EQ(ours->Height, editor->Height);
        EXPECT_EQ(countDifferences(*ours, *editor), 0);
    }
}

}  // namespace
