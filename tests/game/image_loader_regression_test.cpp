// Inputs that fuzzing found to hurt the background loader, kept as bytes next to their tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/image_loader.h"

namespace {

namespace fs = std::filesystem;

// A 91-byte PNG whose last chunk, a tEXt cut off after one byte, claims 1952776242 bytes
// (0x74650032). libpng reserved that much for the chunk before reading it: two gigabytes and ten
// seconds to refuse a tiny file.
const std::vector<uint8_t> textChunkClaimingGigabytes = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x03, 0x10, 0x00, 0x00, 0x00, 0x00, 0x34, 0xf1, 0xa6,
    0xe9, 0x00, 0x00, 0x00, 0x04, 0x67, 0x41, 0x4d, 0x41, 0x00, 0x00, 0xb1, 0x8f, 0x0b, 0xfc, 0x61,
    0x05, 0x00, 0x00, 0x00, 0x02, 0x62, 0x4b, 0x47, 0x44, 0xff, 0xff, 0x14, 0xab, 0x32, 0xcd, 0x00,
    0x00, 0x00, 0x07, 0x74, 0x49, 0x4d, 0x45, 0x07, 0xea, 0x0c, 0x11, 0x03, 0x26, 0x16, 0x63, 0x12,
    0xc7, 0x93, 0x74, 0x65, 0x00, 0x32, 0x74, 0x45, 0x58, 0x74, 0x64};

class ImageLoaderRegressionTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quell-png-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string Write(const std::vector<uint8_t>& bytes) {
        const fs::path path = dir_ / "background.png";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

  private:
    fs::path dir_;
};

TEST_F(ImageLoaderRegressionTest, ChunkLongerThanTheFileIsRefusedBeforeAnythingIsReserved) {
    auto image = game::loadImageFromFile(Write(textChunkClaimingGigabytes));
    ASSERT_FALSE(image);
    EXPECT_EQ(image.error().Text(),
              "png: a chunk of 1952776242 bytes runs past the end of the file");
}

}  // namespace
