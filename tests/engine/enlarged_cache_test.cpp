// Images made from the same picture share one enlarged copy on the software renderer; a picture
// that differs in a single texel, or a draw mirrored or scaled differently, must not be served the
// copy of another, and a copy forgotten by the cache must stay usable by the images holding it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/game_loop.h"
#include "engine/image.h"
#include "engine/image_impl.h"

namespace {

using engine::GeoM;
using engine::Image;

constexpr int side = 6;

// A small opaque figure with a hole; `seed` changes one texel's colour only.
std::vector<uint8_t> figure(uint8_t seed) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool hole = (x == 2 && y == 3) || x == 0;
            const uint8_t red = (x == 4 && y == 1) ? seed : static_cast<uint8_t>(30 * x);
            bytes.insert(bytes.end(), {red, static_cast<uint8_t>(40 * y), 90,
                                       static_cast<uint8_t>(hole ? 0 : 255)});
        }
    }
    return bytes;
}

std::vector<uint8_t> drawn(const Image& source, const GeoM& transform) {
    const auto target = Image::Blank(80, 80);
    target->Fill({10, 20, 30, 255});
    target->DrawImage(source, transform);
    return target->ReadPixels();
}

const engine::detail::EnlargedPicture* enlargedOf(const Image& image) {
    return image.impl().enlarged.picture.get();
}

class EnlargedCacheTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::InitHeadless(); }
};

TEST_F(EnlargedCacheTest, OnlyTheSamePictureAtTheSameScaleAndMirroringShares) {
    const GeoM tenFold{10, 0, 0, 10, 5, 5};
    const auto first = Image::FromPicture(side, side, figure(200));
    const auto pixelsOfFirst = drawn(*first, tenFold);

    const auto same = Image::FromPicture(side, side, figure(200));
    EXPECT_EQ(drawn(*same, tenFold), pixelsOfFirst);
    EXPECT_EQ(enlargedOf(*same), enlargedOf(*first));

    const struct {
        const char* name;
        uint8_t seed;
        GeoM transform;
    } others[] = {
        {"one texel differs", 201, tenFold},
        {"mirrored", 200, {-10, 0, 0, 10, 65, 5}},
        {"upside down", 200, {10, 0, 0, -10, 5, 65}},
        {"another scale", 200, {5, 0, 0, 10, 5, 5}},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.name);
        const auto image = Image::FromPicture(side, side, figure(other.seed));
        const auto pixels = drawn(*image, other.transform);
        EXPECT_NE(enlargedOf(*image), enlargedOf(*first));
        EXPECT_NE(pixels, pixelsOfFirst);
        // A fresh cache would draw the same: compare with an image drawn before any sharing.
        const auto again = Image::FromPicture(side, side, figure(other.seed));
        EXPECT_EQ(drawn(*again, other.transform), pixels);
    }
}

// More pictures than the cache keeps: the first copy leaves the cache while its image still
// draws with it, and a later image of that picture gets a copy that draws the same.
TEST_F(EnlargedCacheTest, ForgottenCopiesStayUsable) {
    const GeoM threeFold{3, 0, 0, 3, 2, 2};
    const auto kept = Image::FromPicture(side, side, figure(0));
    const auto pixelsOfKept = drawn(*kept, threeFold);
    for (int i = 1; i < 1000; ++i) {
        auto bytes = figure(static_cast<uint8_t>(i));
        bytes[0] = static_cast<uint8_t>(i >> 8);  // a transparent texel's colour: still new bytes
        drawn(*Image::FromPicture(side, side, bytes), threeFold);
    }
    EXPECT_EQ(drawn(*kept, threeFold), pixelsOfKept);
    const auto later = Image::FromPicture(side, side, figure(0));
    EXPECT_EQ(drawn(*later, threeFold), pixelsOfKept);
}

}  // namespace
