// Drawable images: made from an RGBA picture or blank, filled, measured, and drawn onto each other
// through an affine transform with nearest-neighbour sampling and source-over blending. Pictures
// hold straight (not premultiplied) alpha and are blended as such. Coordinates: origin top left,
// y down, in logical pixels. The screen handed to Draw is an Image too (drawing, where it can,
// straight into the window's own pixels); where the window shows it smaller than its logical size,
// its picture is at the window's own resolution and every draw on it lands there directly.
// Blending onto an opaque image (the screen) is exact; onto a transparent one it leaves colour
// already weighed by alpha, so layers meant to be drawn again should be filled opaque first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

namespace detail {
class Picture;
class ImageAccess;
}  // namespace detail

// A rectangle of pixels [x, x + width) x [y, y + height).
struct PixelArea {
    int x = 0, y = 0, width = 0, height = 0;
};

struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// Sends source pixel (u, v) to (a*u + b*v + tx, c*u + d*v + ty).
struct GeoM {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Each appends a step after the steps already in the transform.
    void Scale(double sx, double sy);
    void Translate(double dx, double dy);
};

class Image {
  public:
    // A picture of width x height pixels of R, G, B, A bytes (straight alpha), rows from the top.
    static std::unique_ptr<Image> FromPicture(int width, int height, std::span<const uint8_t> rgba);
    // The same, taking over the buffer instead of copying it when it holds exactly width x height
    // pixels: a whole-screen picture is then never held twice.
    static std::unique_ptr<Image> FromPixels(int width, int height, std::vector<uint8_t>&& rgba);
    // A transparent image; width and height at least 1.
    static std::unique_ptr<Image> Blank(int width, int height);

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int Width() const;
    int Height() const;
    void Fill(Color color);
    // Covers exactly the target pixels whose centres fall inside the transformed source rectangle.
    void DrawImage(const Image& source, const GeoM& transform);

    // Paints a new picture over the image in place, as a character's frame advance does: `paint`
    // gets the image's width x height x 4 bytes, zero everywhere but inside `previous` (what the
    // last repaint wrote, or the whole image when something else wrote it last), must clear or
    // overwrite that area, writes R, G, B, A bytes (straight alpha) and returns the area it
    // wrote. Nothing is allocated after the first repaint. When `paint` gives no area, the bytes
    // must be as it found them, and the image shows what it showed. False when it gave none, when
    // there is no memory for the pixels, or for an image held at another resolution (a screen).
    using Painter =
        std::function<std::optional<PixelArea>(std::span<uint8_t> rgba, PixelArea previous)>;
    bool Repaint(const Painter& paint);

    // The current pixels as R, G, B, A bytes, rows from the top (for tests and screenshots): those
    // of its picture, whose size is the image's own unless it is held at another resolution.
    std::vector<uint8_t> ReadPixels() const;

    // An image of the engine's own making (picture.h), as large as its picture.
    explicit Image(std::unique_ptr<detail::Picture> picture);
    // One measured as width x height whose picture holds it at another resolution (the screen of
    // a small window, at the window's own pixels): it is drawn on in its own measure, and every
    // draw lands in the picture scaled.
    Image(std::unique_ptr<detail::Picture> picture, int width, int height);

  private:
    friend class detail::ImageAccess;
    std::unique_ptr<detail::Picture> picture_;
    int width_, height_;
};

}  // namespace engine
