// What an image is: a picture in memory in the engine's one pixel layout (pixel.h), or, until
// something is drawn on it, one colour all over. A blank or filled image thus costs no memory until
// it is drawn on, and an image too large to hold can still be made, measured and filled. Its state
// is kept consistent here alone; the drawing code (draw.h) reaches it through these calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "engine/image.h"
#include "engine/pixel.h"

namespace engine::detail {

// A rectangle of texels [x0, x1) x [y0, y1).
struct TexelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool opaque = false;  // every texel of the image (not only of the box) has alpha 255
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// Pixel memory that something else owns (the window's own pixels), in the engine's layout:
// width x height pixels, rows back to back.
struct PixelView {
    uint8_t* pixels = nullptr;
    int width = 0, height = 0;
};

class Picture {
  public:
    // Owns its pixels, allocated when first drawn on.
    Picture(int width, int height);
    // Draws into the view's memory, which must outlive it. It starts as one colour, like a blank
    // picture.
    explicit Picture(PixelView view);
    // Owns these pixels, already in the engine's layout, as the picture.
    Picture(int width, int height, std::vector<uint8_t>&& packed);
    // Keeps no pixels, only a digest of what is drawn on it: Image::Fill, Image::DrawImage,
    // FillRect and DrawText mix what they would draw into it (Record) instead of drawing. A still picture is
    // drawn on one to tell, cheaply, whether it changed.
    struct Recording {
        int width = 0, height = 0;
    };
    explicit Picture(Recording size);
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // While true, every pixel is Solid(), whatever the memory holds.
    bool IsSolid() const { return !holdsPixels_; }
    Color Solid() const { return solid_; }
    // The pixel at (x, y), inside the picture.
    Pixel At(int x, int y) const;
    // The start of row y, inside the picture, of a picture that holds its pixels.
    const uint8_t* Row(int y) const;
    uint8_t* Row(int y);
    size_t ByteCount() const;

    // The pixels, about to be drawn on: made from the solid colour when needed, unless the caller
    // is about to overwrite every one of them. nullptr when there is no memory for them (said once
    // per picture); the picture then stays as it was.
    uint8_t* DrawTarget(bool overwritesEveryPixel = false);
    // Makes every pixel `color`. A picture that holds its pixels keeps their memory (the screen is
    // filled every frame) but writes the colour into it only when a draw needs it: the background
    // copied over the whole screen makes that unnecessary.
    void Fill(Color color);

    bool Records() const { return recording_; }
    // Mixes one drawing call, as words, into a recording picture's digest.
    void Record(std::initializer_list<uint64_t> words);
    // A recording picture's digest of what was drawn on it; for any other, a digest of its size
    // and pixels, worked out again only after something was drawn on it.
    uint64_t Digest() const;

    // The texels that are not fully transparent, found once per picture.
    TexelBox VisibleBox() const;
    // The area the last repaint wrote; the whole picture when anything else wrote it since.
    PixelArea Repainted() const;
    // Says that a repaint, after DrawTarget, wrote only `area` (or, unchanged, the area it found)
    // and left zero bytes everywhere else.
    void NoteRepainted(PixelArea area);

  private:
    int width_, height_;
    Color solid_{};
    std::vector<uint8_t> owned_;  // the pixels, when the picture owns them, or empty
    uint8_t* memory_ = nullptr;   // where the pixels are: owned_'s or the view's
    bool lent_ = false;           // whether memory_ is a view's
    bool holdsPixels_ = false;    // whether the memory is the picture, or only kept for reuse
    mutable std::optional<TexelBox> visibleBox_;
    std::optional<PixelArea> repainted_;  // zero bytes everywhere else
    bool noRoomSaid_ = false;
    bool recording_ = false;
    uint64_t recorded_ = 0;
    uint64_t drawings_ = 0;  // counts what drew on it, for Digest's cache
    mutable std::optional<std::pair<uint64_t, uint64_t>> digest_;  // at drawings_, the digest

    bool makeRoom();
    void fillPixels(Pixel pixel);
    TexelBox visibleTexels() const;
};

// How many picture pixels one unit of an image covers across and down: 1 but for a screen held at
// a small window's own resolution.
struct Resolution {
    double x = 1, y = 1;
    bool Native() const { return x == 1 && y == 1; }
};

// The engine's way to an image's picture: the drawing code and the frame's way to the screen.
class ImageAccess {
  public:
    static Picture& PictureOf(Image& image) { return *image.picture_; }
    static const Picture& PictureOf(const Image& image) { return *image.picture_; }
    static Resolution ResolutionOf(const Image& image) {
        return {static_cast<double>(image.picture_->Width()) / image.width_,
                static_cast<double>(image.picture_->Height()) / image.height_};
    }
};

}  // namespace engine::detail
