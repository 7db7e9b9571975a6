// The game's icon, as packaging ships it: the committed files of packaging/icons are what
// tools/assetgen makes, the Windows .ico holds every size as a PNG at the offset its directory
// names, and every size shows the soldier in his own colours, scaled without blending.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "icons.h"
#include "soldier.h"

namespace {

namespace fs = std::filesystem;

const fs::path iconsDir = fs::path(QUELL_SOURCE_DIR) / "packaging" / "icons";

std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t littleEndian(const std::vector<uint8_t>& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | bytes.at(at + i);
    }
    return value;
}

uint32_t bigEndian32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes.at(at)) << 24 | uint32_t(bytes.at(at + 1)) << 16 |
           uint32_t(bytes.at(at + 2)) << 8 | bytes.at(at + 3);
}

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "icons-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path); }
};

TEST(Icons, GeneratorRemakesTheCommittedFilesByteForByte) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    auto written = assetgen::WriteIcons(dir.path.string());
    ASSERT_TRUE(written) << written.error().Text();
    std::vector<std::string> names{"quellbrook.ico"};
    for (int size : assetgen::IconSizes) {
        names.push_back("quellbrook-" + std::to_string(size) + ".png");
    }
    for (const std::string& name : names) {
        const auto committed = readBytes(iconsDir / name);
        ASSERT_FALSE(committed.empty()) << name;
        EXPECT_TRUE(readBytes(dir.path / name) == committed)
            << name << " differs from a fresh run of the generator; run assetgen --icons "
            << "packaging/icons";
    }
}

// Windows and browsers find each picture through the directory at the start of the file: its
// count, then per picture the side (0 for 256), the bytes and where they start.
TEST(Icons, IcoDirectoryPointsAtAPngOfEverySize) {
    const auto ico = readBytes(iconsDir / "quellbrook.ico");
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(littleEndian(ico, 0, 2), 0u);
    EXPECT_EQ(littleEndian(ico, 2, 2), 1u) << "not an icon";
    ASSERT_EQ(littleEndian(ico, 4, 2), assetgen::IconSizes.size());
    const uint8_t pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (size_t i = 0; i < assetgen::IconSizes.size(); ++i) {
        const int size = assetgen::IconSizes[i];
        const size_t entry = 6 + 16 * i;
        EXPECT_EQ(ico.at(entry), size % 256) << size;
        EXPECT_EQ(ico.at(entry + 1), size % 256) << size;
        EXPECT_EQ(littleEndian(ico, entry + 6, 2), 32u) << size;
        const size_t length = littleEndian(ico, entry + 8, 4);
        const size_t offset = littleEndian(ico, entry + 12, 4);
        ASSERT_LE(offset + length, ico.size()) << size;
        ASSERT_GE(length, 24u) << size;
        EXPECT_TRUE(std::equal(std::begin(pngSignature), std::end(pngSignature),
                               ico.begin() + static_cast<long>(offset)))
            << size;
        EXPECT_EQ(bigEndian32(ico, offset + 16), uint32_t(size)) << "PNG width";
        EXPECT_EQ(bigEndian32(ico, offset + 20), uint32_t(size)) << "PNG height";
    }
}

TEST(Icons, IcoRefusesPicturesWindowsCannotHold) {
    for (auto [width, height] : {std::pair{0, 0}, {257, 257}, {32, 16}}) {
        const std::vector<assetgen::Canvas> pictures{assetgen::Canvas(width, height)};
        EXPECT_FALSE(assetgen::IconFileBytes(pictures)) << width << "x" << height;
    }
}

using Colour = std::tuple<uint8_t, uint8_t, uint8_t, uint8_t>;

std::set<Colour> opaqueColours(const assetgen::Canvas& canvas) {
    std::set<Colour> colours;
    for (const assetgen::Rgba& c : canvas.pixels) {
        if (c.Opaque()) {
            colours.emplace(c.r, c.g, c.b, c.a);
        }
    }
    return colours;
}

// Scaled without blending: no colour that the soldier's frame does not have, and at the sizes
// that can show him whole, all of his colours.
TEST(Icons, EverySizeShowsTheSoldierInHisOwnColours) {
    const auto soldier = opaqueColours(assetgen::SoldierAnimations().front().frames.front());
    const std::vector<assetgen::Canvas> icons = assetgen::Icons();
    ASSERT_EQ(icons.size(), assetgen::IconSizes.size());
    for (size_t i = 0; i < icons.size(); ++i) {
        const assetgen::Canvas& icon = icons[i];
        const int size = assetgen::IconSizes[i];
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        const auto colours = opaqueColours(icon);
        for (const Colour& colour : colours) {
            EXPECT_TRUE(soldier.contains(colour)) << size << ": a colour the soldier does not have";
        }
        const assetgen::Bounds figure = assetgen::OpaqueBounds(icon);
        EXPECT_GE(std::max(figure.Width(), figure.Height()) * 4, size * 3)
            << size << ": the figure fills too little of the icon";
        if (size >= 32) {
            EXPECT_EQ(colours, soldier) << size << ": colours lost in scaling";
        }
    }
}

}  // namespace
