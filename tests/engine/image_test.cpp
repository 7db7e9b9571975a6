// Drawing on pixels, off-screen: every scale-and-translate draw is compared with a model of the
// rule "a target pixel shows the texel under its centre", over a background whose every pixel
// differs, so that a misplaced, mirrored, blurred or leaking texel shows as a wrong pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/picture.h"
#include "engine/text.h"

namespace {

using engine::Color;
using engine::GeoM;
using engine::Image;

constexpr int targetWidth = 160;
constexpr int targetHeight = 120;

// 7 x 5 texels, no symmetry: red counts columns, green counts rows. Column 6 and row 0 are fully
// transparent (so only the visible box needs drawing), with colour bytes that must never show.
constexpr int spriteWidth = 7;
constexpr int spriteHeight = 5;

Color spriteTexel(int u, int v) {
    if (u == 6 || v == 0 || (u == 4 && v == 3)) {
        return {255, 255, 255, 0};
    }
    const uint8_t alpha = (u == 1 && v == 2) ? 128 : (u == 2 && v == 4) ? 64 : 255;
    return {static_cast<uint8_t>(20 + 30 * u), static_cast<uint8_t>(20 + 40 * v), 200, alpha};
}

// The same sprite as pixel art: every texel opaque or fully transparent, a hole inside the box.
Color pixelArtTexel(int u, int v) {
    Color texel = spriteTexel(u, v);
    texel.a = texel.a == 0 ? 0 : 255;
    return texel;
}

using TexelOf = Color (*)(int u, int v);

Color backgroundPixel(int x, int y) {
    return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y), 255};
}

std::vector<uint8_t> picture(int width, int height, Color (*pixel)(int, int)) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color c = pixel(x, y);
            bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return bytes;
}

std::unique_ptr<Image> sprite(TexelOf texel = spriteTexel) {
    return Image::FromPicture(spriteWidth, spriteHeight, picture(spriteWidth, spriteHeight, texel));
}

std::unique_ptr<Image> background() {
    return Image::FromPicture(targetWidth, targetHeight,
                              picture(targetWidth, targetHeight, backgroundPixel));
}

// The texel a target pixel shows along one axis, or -1: the pixel's centre must lie in the
// transformed extent, left/top edge in, right/bottom edge out, mirrored or not.
int modelTexel(int pixel, double scale, double translate, int texels) {
    const double low = std::min(translate, translate + scale * texels);
    const double high = std::max(translate, translate + scale * texels);
    const double centre = pixel + 0.5;
    if (centre < low || centre >= high) {
        return -1;
    }
    const int fromLow = static_cast<int>(std::floor((centre - low) / std::abs(scale)));
    return scale > 0 ? fromLow : texels - 1 - fromLow;
}

struct Mismatch {
    int count = 0;
    std::string first;
};

// Compares a drawn target with the model: exact where a texel is opaque or transparent, within
// 2 per channel where it is partly transparent (the software blend rounds down).
Mismatch compareWithModel(const std::vector<uint8_t>& got, const GeoM& m,
                          TexelOf texel = spriteTexel) {
    Mismatch mismatch;
    for (int y = 0; y < targetHeight; ++y) {
        for (int x = 0; x < targetWidth; ++x) {
            const uint8_t* p = &got[(static_cast<size_t>(y) * targetWidth + x) * 4];
            const Color under = backgroundPixel(x, y);
            Color want = under;
            int tolerance = 0;
            const int u = modelTexel(x, m.a, m.tx, spriteWidth);
            const int v = modelTexel(y, m.d, m.ty, spriteHeight);
            if (u >= 0 && v >= 0) {
                const Color t = texel(u, v);
                auto mix = [&](uint8_t s, uint8_t d) {
                    return static_cast<uint8_t>(std::lround((s * t.a + d * (255 - t.a)) / 255.0));
                };
                want = {mix(t.r, under.r), mix(t.g, under.g), mix(t.b, under.b), 255};
                tolerance = (t.a == 0 || t.a == 255) ? 0 : 2;
            }
            const bool same =
                std::abs(p[0] - want.r) <= tolerance && std::abs(p[1] - want.g) <= tolerance &&
                std::abs(p[2] - want.b) <= tolerance && (tolerance > 0 || p[3] == want.a);
            if (!same && mismatch.count++ == 0) {
                mismatch.first = "at (" + std::to_string(x) + "," + std::to_string(y) +
                                 ") texel (" + std::to_string(u) + "," + std::to_string(v) +
                                 ") got " + std::to_string(p[0]) + "," + std::to_string(p[1]) +
                                 "," + std::to_string(p[2]) + "," + std::to_string(p[3]) +
                                 " want " + std::to_string(want.r) + "," + std::to_string(want.g) +
                                 "," + std::to_string(want.b) + "," + std::to_string(want.a);
            }
        }
    }
    return mismatch;
}

class ImageTest : public ::testing::Test {};

struct DrawCase {
    const char* name;
    GeoM transform;
};

void drawEveryCaseAndCompare(TexelOf texel = spriteTexel) {
    const DrawCase cases[] = {
        {"identity at the origin", {1, 0, 0, 1, 0, 0}},
        {"scale 1, moved", {1, 0, 0, 1, 13, 9}},
        {"scale 10", {10, 0, 0, 10, 30, 20}},
        {"scale 10 mirrored in its own box", {-10, 0, 0, 10, 30 + 70, 20}},
        {"scale 10 upside down", {10, 0, 0, -10, 30, 20 + 50}},
        {"scale 10 mirrored both ways", {-10, 0, 0, -10, 100, 70}},
        {"scale 3 by 7", {3, 0, 0, 7, 11, 4}},
        {"cut by the top-left corner", {10, 0, 0, 10, -25, -13}},
        {"mirrored, cut by the top-left corner", {-10, 0, 0, 10, 45 - 70 + 3, -27}},
        {"cut by the bottom-right corner", {10, 0, 0, 10, 133, 97}},
        {"mirrored, cut by the bottom-right corner", {-10, 0, 0, 10, 133 + 70, 97}},
        {"one block, cut on both sides", {200, 0, 0, 200, -250, -350}},
        {"fraction below a half", {10, 0, 0, 10, 30.25, 20.4}},
        {"fraction of exactly a half", {10, 0, 0, 10, 30.5, 20.5}},
        {"fraction above a half", {10, 0, 0, 10, 30.75, 20.99}},
        {"negative fractions", {10, 0, 0, 10, -3.5, -7.25}},
        {"mirrored with a half", {-10, 0, 0, 10, 100.5, 20.5}},
        {"mirrored with fractions", {-10, 0, 0, 10, 100.3, 20.7}},
        {"far off to the left", {10, 0, 0, 10, -1000, 20}},
        {"far off below", {10, 0, 0, 10, 30, 5000}},
    };
    const auto source = sprite(texel);
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto target = background();
        target->DrawImage(*source, c.transform);
        const Mismatch mismatch = compareWithModel(target->ReadPixels(), c.transform, texel);
        EXPECT_EQ(mismatch.count, 0) << mismatch.first;
    }
}

TEST_F(ImageTest, ScaledAndTranslatedDrawsMatchTheModel) {
    drawEveryCaseAndCompare();
}

// Pixel art is drawn by writing each texel row once and copying its opaque runs down the block;
// holes, mirroring and cutting at the edges must come out the same.
TEST_F(ImageTest, PixelArtDrawsMatchTheModel) {
    drawEveryCaseAndCompare(pixelArtTexel);
}

// The background is copied row by row every frame; the picture must arrive, and stay, as it was.
TEST_F(ImageTest, AnOpaquePictureCopiedUnscaledKeepsItsPixels) {
    const auto picture = Image::FromPicture(
        targetWidth, targetHeight, ::picture(targetWidth, targetHeight, [](int x, int y) {
            return Color{static_cast<uint8_t>(3 * x), static_cast<uint8_t>(5 * y), 77, 255};
        }));
    const std::vector<uint8_t> original = picture->ReadPixels();
    const auto target = background();
    target->DrawImage(*picture, {1, 0, 0, 1, 0, 0});
    EXPECT_EQ(target->ReadPixels(), original);
    EXPECT_EQ(picture->ReadPixels(), original);
}

// Drawing on an image too large to hold in memory does nothing, and says so, instead of crashing.
// (Larger than any allocation can be, so that the sanitizers' allocator is never asked for it.)
TEST_F(ImageTest, AnImageTooLargeToHoldIsNotDrawnOn) {
    constexpr int side = std::numeric_limits<int>::max();
    const auto huge = Image::Blank(side, side);
    huge->Fill({1, 2, 3, 255});
    huge->DrawImage(*sprite(), {10, 0, 0, 10, 5, 5});
    engine::DrawText(*huge, "A", 0, 20, {255, 255, 255, 255});
    EXPECT_EQ(huge->Width(), side);
}

// The ten-fold case spelled out without the model: each texel is a uniform 10 x 10 block whose
// first pixel is where the texel's left/top edge lands.
TEST_F(ImageTest, TenFoldTexelsAreUniformBlocks) {
    const auto target = background();
    target->DrawImage(*sprite(), {10, 0, 0, 10, 30, 20});
    const auto pixels = target->ReadPixels();
    auto at = [&](int x, int y) {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * targetWidth + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    for (int v = 1; v < spriteHeight; ++v) {
        for (int u = 0; u < 6; ++u) {
            const Color t = spriteTexel(u, v);
            if (t.a != 255) {
                continue;
            }
            for (int dy = 0; dy < 10; ++dy) {
                for (int dx = 0; dx < 10; ++dx) {
                    ASSERT_EQ(at(30 + 10 * u + dx, 20 + 10 * v + dy),
                              (std::vector<int>{t.r, t.g, t.b, 255}))
                        << "texel " << u << "," << v << " pixel " << dx << "," << dy;
                }
            }
        }
    }
    // Mirrored: the first column of the box shows the last visible texel column (5).
    const auto mirroredTarget = background();
    mirroredTarget->DrawImage(*sprite(), {-10, 0, 0, 10, 100, 20});
    const auto mirroredPixels = mirroredTarget->ReadPixels();
    const uint8_t* firstBlock = &mirroredPixels[(static_cast<size_t>(35) * targetWidth + 40) * 4];
    EXPECT_EQ(firstBlock[0], 20 + 30 * 5);  // box column 1 = texel column 5
    EXPECT_EQ(firstBlock[1], 20 + 40 * 1);
}

TEST_F(ImageTest, FractionalScalesCoverExactlyTheirRectangle) {
    const std::vector<uint8_t> opaque(4 * 5 * 4, 255);
    const auto source = Image::FromPicture(4, 5, opaque);
    struct Case {
        GeoM m;
        int x0, y0, x1, y1;  // covered pixels [x0, x1) x [y0, y1)
    } const cases[] = {
        {{2.5, 0, 0, 2.5, 10.2, 20.7}, 10, 21, 20, 33},  // x 10.2..20.2, y 20.7..33.2
        {{0.5, 0, 0, 0.5, 3, 3}, 3, 3, 5, 5},            // x 3..5, y 3..5.5 (5.5 is out)
        {{-2.5, 0, 0, 1.5, 40, 0.6}, 30, 1, 40, 8},      // x 30..40, y 0.6..8.1
    };
    for (const Case& c : cases) {
        const auto target = Image::Blank(60, 60);
        target->DrawImage(*source, c.m);
        const auto pixels = target->ReadPixels();
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 60; ++x) {
                const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                ASSERT_EQ(pixels[(static_cast<size_t>(y) * 60 + x) * 4 + 3], inside ? 255 : 0)
                    << "scale " << c.m.a << " pixel " << x << "," << y;
            }
        }
    }
}

TEST_F(ImageTest, FillAndBlankImages) {
    const auto blank = Image::Blank(5, 3);
    EXPECT_EQ(blank->Width(), 5);
    EXPECT_EQ(blank->Height(), 3);
    EXPECT_EQ(blank->ReadPixels(), std::vector<uint8_t>(5 * 3 * 4, 0));

    blank->Fill({100, 0, 0, 255});
    for (size_t i = 0; i < 15; ++i) {
        EXPECT_EQ(blank->ReadPixels()[i * 4], 100);
    }

    // A filled bar drawn onto the screen covers exactly its rectangle.
    const auto screen = Image::Blank(1536, 1024);
    screen->Fill({1, 2, 3, 255});
    const auto bar = Image::Blank(300, 20);
    bar->Fill({100, 0, 0, 255});
    screen->DrawImage(*bar, {1, 0, 0, 1, 618, 964});
    const auto pixels = screen->ReadPixels();
    int barPixels = 0;
    for (int y = 0; y < 1024; ++y) {
        for (int x = 0; x < 1536; ++x) {
            const uint8_t* p = &pixels[(static_cast<size_t>(y) * 1536 + x) * 4];
            const bool inBar = x >= 618 && x < 918 && y >= 964 && y < 984;
            barPixels += inBar;
            ASSERT_EQ(p[0], inBar ? 100 : 1) << x << "," << y;
            ASSERT_EQ(p[3], 255);
        }
    }
    EXPECT_EQ(barPixels, 300 * 20);

    // Filling an image drawn on replaces everything drawn on it, alpha included.
    screen->Fill({0, 0, 0, 0});
    EXPECT_EQ(screen->ReadPixels(), std::vector<uint8_t>(1536 * 1024 * 4, 0));
}

TEST_F(ImageTest, PartlyTransparentFillsBlend) {
    const auto target = Image::Blank(4, 4);
    target->Fill({0, 0, 200, 255});
    const auto veil = Image::Blank(2, 2);
    veil->Fill({200, 0, 0, 128});
    target->DrawImage(*veil, {1, 0, 0, 1, 1, 1});
    const auto pixels = target->ReadPixels();
    const uint8_t* inside = &pixels[(1 * 4 + 1) * 4];
    EXPECT_NEAR(inside[0], 100, 2);
    EXPECT_NEAR(inside[2], 100, 2);
    const uint8_t* outside = &pixels[0];
    EXPECT_EQ(outside[0], 0);
    EXPECT_EQ(outside[2], 200);
}

// Layers: a sprite drawn onto an opaque intermediate image, which is then drawn onto the screen.
TEST_F(ImageTest, ImagesDrawnOntoImagesCarryTheirPixels) {
    const auto layer = Image::Blank(70, 50);
    layer->Fill({9, 9, 9, 255});
    layer->DrawImage(*sprite(), {10, 0, 0, 10, 0, 0});
    const auto screen = background();
    screen->DrawImage(*layer, {-1, 0, 0, 1, 100, 30});
    const auto pixels = screen->ReadPixels();
    auto pixel = [&](int x, int y) {
        return &pixels[(static_cast<size_t>(y) * targetWidth + x) * 4];
    };
    // Texel (0, 1) lands at layer (0..9, 10..19), mirrored into screen columns 90..99.
    EXPECT_EQ(pixel(95, 45)[0], spriteTexel(0, 1).r);
    EXPECT_EQ(pixel(95, 45)[1], spriteTexel(0, 1).g);
    // Layer row 0 is the fill colour (texel row 0 is transparent).
    EXPECT_EQ(pixel(60, 30)[0], 9);
    // Outside the layer the background is untouched.
    EXPECT_EQ(pixel(29, 30)[0], backgroundPixel(29, 30).r);
    EXPECT_EQ(pixel(100, 30)[0], backgroundPixel(100, 30).r);

    // An image drawn onto itself works from a snapshot.
    layer->DrawImage(*layer, {1, 0, 0, 1, 35, 0});
    EXPECT_EQ(layer->ReadPixels()[(10 * 70 + 35) * 4], spriteTexel(0, 1).r);
}

TEST_F(ImageTest, QuarterTurnFollowsThePixelCentreRule) {
    const std::vector<uint8_t> two = {255, 0, 0, 255, 0, 0, 255, 255};  // red, then blue
    const auto source = Image::FromPicture(2, 1, two);
    const auto target = Image::Blank(80, 80);
    // A quarter turn: texel (u, v) lands at x = 50 - 10 v, y = 20 + 10 u.
    target->DrawImage(*source, {0, -10, 10, 0, 50, 20});
    const auto pixels = target->ReadPixels();
    auto pixel = [&](int x, int y) { return &pixels[(static_cast<size_t>(y) * 80 + x) * 4]; };
    EXPECT_EQ(pixel(45, 25)[0], 255);
    EXPECT_EQ(pixel(45, 35)[2], 255);
    EXPECT_EQ(pixel(55, 25)[3], 0);
    EXPECT_EQ(pixel(45, 45)[3], 0);
}

TEST_F(ImageTest, DegenerateTransformsDrawNothing) {
    const GeoM cases[] = {
        {0, 0, 0, 10, 5, 5},        {10, 0, 0, 10, NAN, 5},
        {INFINITY, 0, 0, 10, 5, 5}, {1e300, 0, 0, 1e300, -1e300, 0},
        {0, 1, 1, 0, 1e40, 0},
    };
    const auto source = sprite();
    for (const GeoM& m : cases) {
        const auto target = background();
        target->DrawImage(*source, m);
        EXPECT_EQ(target->ReadPixels(), picture(targetWidth, targetHeight, backgroundPixel));
    }
}

TEST_F(ImageTest, PicturesOfTheWrongSizeAreZeroPadded) {
    const std::vector<uint8_t> short_ = {1, 2, 3, 4};
    const auto image = Image::FromPicture(2, 1, short_);
    EXPECT_EQ(image->ReadPixels(), (std::vector<uint8_t>{1, 2, 3, 4, 0, 0, 0, 0}));
}

// A character's frame advance paints the new frame over the image in place. The painter is told
// what the last paint wrote (all of it at first, and after anything else wrote the image), finds
// zero bytes everywhere else, and a painter that fails leaves the picture as it was.
TEST_F(ImageTest, RepaintingInPlaceShowsEachNewPictureAndKeepsTheOldOneOnFailure) {
    const auto image = Image::Blank(4, 3);
    std::vector<engine::PixelArea> previousAreas;
    // Paints one opaque pixel of `color` at (x, y), clearing what the last paint wrote.
    const auto pixelAt = [&](int x, int y, Color color) {
        return [&previousAreas, x, y, color](
                   std::span<uint8_t> rgba,
                   engine::PixelArea previous) -> std::optional<engine::PixelArea> {
            previousAreas.push_back(previous);
            for (int row = previous.y; row < previous.y + previous.height; ++row) {
                for (int column = previous.x; column < previous.x + previous.width; ++column) {
                    std::fill_n(&rgba[(static_cast<size_t>(row) * 4 + column) * 4], 4, 0);
                }
            }
            for (size_t i = 0; i < rgba.size(); ++i) {
                EXPECT_EQ(rgba[i], 0) << "byte " << i << " outside what the painter cleared";
            }
            uint8_t* p = &rgba[(static_cast<size_t>(y) * 4 + x) * 4];
            p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = color.a;
            return engine::PixelArea{x, y, 1, 1};
        };
    };
    const auto onlyPixel = [&](int x, int y, Color color) {
        std::vector<uint8_t> want(4 * 3 * 4, 0);
        uint8_t* p = &want[(static_cast<size_t>(y) * 4 + x) * 4];
        p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = color.a;
        return want;
    };
    const Color red{200, 10, 20, 255}, blue{5, 6, 250, 128};

    EXPECT_TRUE(image->Repaint(pixelAt(1, 1, red)));
    EXPECT_EQ(image->ReadPixels(), onlyPixel(1, 1, red));
    EXPECT_TRUE(image->Repaint(pixelAt(3, 2, blue)));
    EXPECT_EQ(image->ReadPixels(), onlyPixel(3, 2, blue));

    const auto failing = [&](std::span<uint8_t>, engine::PixelArea previous) {
        previousAreas.push_back(previous);
        return std::optional<engine::PixelArea>{};
    };
    EXPECT_FALSE(image->Repaint(failing));
    EXPECT_EQ(image->ReadPixels(), onlyPixel(3, 2, blue));

    // Drawn where it shows, as its newest picture.
    const auto target = Image::Blank(4, 3);
    target->Fill({0, 0, 0, 255});
    target->DrawImage(*image, {});
    EXPECT_EQ(target->ReadPixels()[(2 * 4 + 3) * 4 + 2], (250 * 128 + 127) / 255);

    image->Fill({9, 9, 9, 255});
    EXPECT_TRUE(image->Repaint(pixelAt(0, 0, red)));
    EXPECT_EQ(image->ReadPixels(), onlyPixel(0, 0, red));

    const engine::PixelArea whole{0, 0, 4, 3}, first{1, 1, 1, 1}, second{3, 2, 1, 1};
    const std::vector<engine::PixelArea> want = {whole, first, second, whole};
    ASSERT_EQ(previousAreas.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(previousAreas[i].x, want[i].x) << i;
        EXPECT_EQ(previousAreas[i].y, want[i].y) << i;
        EXPECT_EQ(previousAreas[i].width, want[i].width) << i;
        EXPECT_EQ(previousAreas[i].height, want[i].height) << i;
    }
}

// A screen held at another resolution than its own measure (a small window's pixels): every draw
// on it lands in its picture through the transform scaled by the resolution, drawn once, not drawn
// at full size and shrunk. Drawing an image on itself and repainting keep to the same measure.
TEST_F(ImageTest, DrawsOnAScreenOfAnotherResolutionLandInItsPictureScaled) {
    const struct {
        int width,
            height;  // the screen's own measure, held in a targetWidth x targetHeight picture
    } screens[] = {{targetWidth, targetHeight}, {2 * targetWidth, 2 * targetHeight}, {229, 171}};
    const GeoM draws[] = {{10, 0, 0, 10, 30, 20}, {-7, 0, 0, 5.5, 100, 3}, {1, 0, 0, 1, 150, 115}};
    for (const auto& measure : screens) {
        const double across = static_cast<double>(targetWidth) / measure.width;
        const double down = static_cast<double>(targetHeight) / measure.height;
        for (const GeoM& m : draws) {
            SCOPED_TRACE(std::to_string(measure.width) + "x" + std::to_string(measure.height) +
                         " scale " + std::to_string(m.a));
            Image screen(std::make_unique<engine::detail::Picture>(targetWidth, targetHeight),
                         measure.width, measure.height);
            EXPECT_EQ(screen.Width(), measure.width);
            EXPECT_EQ(screen.Height(), measure.height);
            // The background covers the screen, so it lands in the picture pixel for pixel.
            screen.DrawImage(*background(), {1 / across, 0, 0, 1 / down, 0, 0});
            screen.DrawImage(*sprite(), m);
            const GeoM inPicture{m.a * across, 0, 0, m.d * down, m.tx * across, m.ty * down};
            const Mismatch mismatch = compareWithModel(screen.ReadPixels(), inPicture);
            EXPECT_EQ(mismatch.count, 0) << mismatch.first;
        }
        Image screen(std::make_unique<engine::detail::Picture>(targetWidth, targetHeight),
                     measure.width, measure.height);
        screen.DrawImage(*background(), {1 / across, 0, 0, 1 / down, 0, 0});
        screen.DrawImage(screen, {1, 0, 0, 1, 0, 0});  // onto itself, in its own measure
        EXPECT_EQ(screen.ReadPixels(), background()->ReadPixels());
        const bool native = measure.width == targetWidth;
        EXPECT_EQ(screen.Repaint([](std::span<uint8_t>, engine::PixelArea area) { return area; }),
                  native)
            << "a painter's bytes are width x height only at the image's own resolution";
    }
}

}  // namespace
