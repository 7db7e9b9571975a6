// Palette pictures, which the loader reads through their colour map, come out exactly as libpng's
// own RGBA rows of the same file: at every bit depth, with transparent entries, and with a gamma
// of the file's own (which the loader leaves to libpng).
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/image_loader.h"
#include "game_fixture.h"
#include "working_dir_fixture.h"

namespace {

using ImageLoaderTest = gametest::InWorkingDir;

// A palette PNG of `entries` colours (some of them partly or fully transparent), every index used.
std::vector<uint8_t> palettePng(int width, int height, int entries) {
    std::vector<uint8_t> colormap;
    for (int i = 0; i < entries; ++i) {
        const auto alpha = static_cast<uint8_t>(i % 3 == 0 ? 255 : i % 3 == 1 ? 128 : 0);
        colormap.insert(colormap.end(), {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 11),
                                         static_cast<uint8_t>(255 - i), alpha});
    }
    std::vector<uint8_t> indices;
    for (int at = 0; at < width * height; ++at) {
        indices.push_back(static_cast<uint8_t>(at * 7 % entries));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<uint32_t>(width);
    image.height = static_cast<uint32_t>(height);
    image.format = PNG_FORMAT_RGBA_COLORMAP;
    image.colormap_entries = static_cast<uint32_t>(entries);
    size_t size = 0;
    EXPECT_NE(png_image_write_get_memory_size(image, size, 0, indices.data(), 0, colormap.data()),
              0);
    std::vector<uint8_t> bytes(size);
    EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, indices.data(), 0,
                                        colormap.data()),
              0)
        << image.message;
    bytes.resize(size);
    return bytes;
}

// The same file with a gAMA chunk of 0.8 (far from sRGB's 0.45) in place of the sRGB chunk that
// libpng's writer puts right after the header.
std::vector<uint8_t> withOwnGamma(std::vector<uint8_t> png) {
    constexpr size_t afterHeader = 8 + 25;  // the signature and IHDR
    constexpr size_t srgbChunkSize = 13;
    EXPECT_EQ(std::string(png.begin() + afterHeader + 4, png.begin() + afterHeader + 8), "sRGB");
    const std::vector<uint8_t> body = {'g', 'A', 'M', 'A', 0, 0x01, 0x38, 0x80};  // 80000 / 100000
    const uint32_t crc =
        static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
    std::vector<uint8_t> chunk = {0, 0, 0, 4};
    chunk.insert(chunk.end(), body.begin(), body.end());
    chunk.insert(chunk.end(), {static_cast<uint8_t>(crc >> 24), static_cast<uint8_t>(crc >> 16),
                               static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)});
    png.erase(png.begin() + afterHeader, png.begin() + afterHeader + srgbChunkSize);
    png.insert(png.begin() + afterHeader, chunk.begin(), chunk.end());
    return png;
}

std::vector<uint8_t> libpngRgba(const std::vector<uint8_t>& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_NE(png_image_begin_read_from_memory(&image, png.data(), png.size()), 0) << image.message;
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    EXPECT_NE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr), 0) << image.message;
    return rgba;
}

TEST_F(ImageLoaderTest, PalettePicturesLoadAsLibpngsOwnRgbaRows) {
    const struct {
        const char* name;
        int entries;  // 2, 16 and 256 colours make 1-, 4- and 8-bit indices
        bool ownGamma;
    } cases[] = {
        {"two colours", 2, false},
        {"sixteen colours", 16, false},
        {"a full palette", 256, false},
        {"a gamma of its own", 40, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> png = palettePng(37, 5, c.entries);
        if (c.ownGamma) {
            png = withOwnGamma(std::move(png));
        }
        gamefixture::WriteFile("picture.png", png);
        auto image = game::loadImageFromFile("picture.png");
        ASSERT_TRUE(image) << image.error().Text();
        ASSERT_EQ((*image)->Width(), 37);
        ASSERT_EQ((*image)->Height(), 5);
        EXPECT_EQ((*image)->ReadPixels(), libpngRgba(png));
    }
}

}  // namespace
