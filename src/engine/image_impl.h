// What an image is: a picture in memory in the engine's one pixel layout (pixel.h), or, until
// something is drawn on it, one colour all over. A blank or filled image thus costs no memory until
// it is drawn on, and an image too large to hold can still be made, measured and filled. The
// screen of a frame may draw into memory it does not own: the window's own pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/image.h"
#include "engine/pixel.h"

namespace engine {

// A rectangle of texels [x0, x1) x [y0, y1).
struct TexelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool opaque = false;  // every texel of the image (not only of the box) has alpha 255
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

struct Image::Impl {
    Impl(int width, int height);
    // An image whose pixels are `outside`: width x height pixels, rows back to back, in the
    // engine's layout, which must outlive it. It starts as one colour, like a blank image.
    Impl(int width, int height, uint8_t* outside);

    // While true, every pixel is `solid`, whatever `pixels` holds.
    bool IsSolid() const { return !holdsPixels; }
    // The pixel at (x, y), inside the image.
    detail::Pixel At(int x, int y) const;
    // The start of row y, inside the image, of an image that holds its pixels.
    const uint8_t* Row(int y) const;
    uint8_t* Row(int y);
    // The pixels, about to be drawn on: made from the solid colour when needed, unless the caller
    // is about to overwrite every one of them. nullptr when there is no memory for them (said once
    // per image); the image then stays as it was.
    uint8_t* DrawTarget(bool overwritesEveryPixel = false);
    // The texels that are not fully transparent, found once per picture.
    TexelBox VisibleBox();
    // Makes every pixel `color`. An image that holds its pixels keeps their buffer (the screen is
    // filled every frame) but writes the colour into it only when a draw needs it: the background
    // copied over the whole screen makes that unnecessary.
    void Fill(Color color);
    // The area the last repaint wrote; the whole image when anything else wrote it since.
    PixelArea Repainted() const;
    size_t ByteCount() const;

    int width, height;
    Color solid{};
    std::vector<uint8_t> pixels;  // width x height pixels, rows from the top, or empty
    uint8_t* outside = nullptr;   // where the pixels are instead, when the image does not own them
    bool holdsPixels = false;     // whether the pixels are the picture, or only kept for reuse
    std::optional<TexelBox> visibleBox;
    std::optional<PixelArea> repainted;  // zero bytes everywhere else
    bool noRoomSaid = false;
};

}  // namespace engine
