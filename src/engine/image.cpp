// Images: the public operations. What an image holds is picture.cpp's; the drawing rules are in
// draw.h.
#include "engine/image.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/draw.h"
#include "engine/picture.h"

namespace engine {
namespace {

using detail::BytesPerPixel;
using detail::ImageAccess;
using detail::Picture;

// A number's bits, for the digest of a drawing call. (std::bit_cast is missing from the web
// build's standard library.)
uint64_t bitsOf(double number) {
    uint64_t bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    return bits;
}

// Turns R, G, B, A bytes into the engine's layout where they lie. Every frame advance of every
// character makes a new picture, so on little-endian machines this is a swap of the red and blue
// bytes in a form the compiler vectorises.
void packInPlace(std::span<uint8_t> bytes) {
    if constexpr (std::endian::native == std::endian::little) {
        for (size_t at = 0; at + BytesPerPixel <= bytes.size(); at += BytesPerPixel) {
            const detail::Pixel abgr = detail::LoadPixel(bytes.data() + at);
            detail::StorePixel(bytes.data() + at,
                               (abgr & 0xff00ff00) | (abgr >> 16 & 0xff) | (abgr & 0xff) << 16);
        }
    } else {
        for (size_t at = 0; at + BytesPerPixel <= bytes.size(); at += BytesPerPixel) {
            const Color c{bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
            detail::StorePixel(bytes.data() + at, detail::Pack(c));
        }
    }
}

PixelArea clipped(PixelArea area, int width, int height) {
    const int x0 = std::clamp(area.x, 0, width), y0 = std::clamp(area.y, 0, height);
    const int x1 =
        static_cast<int>(std::clamp(1LL * area.x + std::max(area.width, 0), 0LL, 1LL * width));
    const int y1 =
        static_cast<int>(std::clamp(1LL * area.y + std::max(area.height, 0), 0LL, 1LL * height));
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

// The transform that takes the source's picture to the target's, for one that takes the source
// image to the target image: each image's resolution applied on its side. At the native resolution
// of both it is the transform itself, bit for bit.
GeoM betweenPictures(const GeoM& m, detail::Resolution source, detail::Resolution target) {
    return {target.x * m.a / source.x, target.x * m.b / source.y, target.y * m.c / source.x,
            target.y * m.d / source.y, target.x * m.tx,           target.y * m.ty};
}

void drawPicture(Picture& target, const Picture& source, const GeoM& m) {
    if (m.b == 0 && m.c == 0) {
        detail::DrawScaled(target, source, m);
    } else {
        detail::DrawTransformed(target, source, m);
    }
}

// The bytes of a picture of that size (no side below 1, as for every image).
size_t pictureBytes(int width, int height) {
    return static_cast<size_t>(std::max(width, 1)) * static_cast<size_t>(std::max(height, 1)) *
           BytesPerPixel;
}

}  // namespace

void GeoM::Scale(double sx, double sy) {
    a *= sx;
    b *= sx;
    tx *= sx;
    c *= sy;
    d *= sy;
    ty *= sy;
}

void GeoM::Translate(double dx, double dy) {
    tx += dx;
    ty += dy;
}

std::unique_ptr<Image> Image::FromPicture(int width, int height, std::span<const uint8_t> rgba) {
    std::vector<uint8_t> bytes(pictureBytes(width, height), 0);
    std::copy_n(rgba.begin(), std::min(rgba.size(), bytes.size()), bytes.begin());
    return FromPixels(width, height, std::move(bytes));
}

std::unique_ptr<Image> Image::FromPixels(int width, int height, std::vector<uint8_t>&& rgba) {
    if (rgba.size() != pictureBytes(width, height)) {
        return FromPicture(width, height, rgba);
    }
    packInPlace(rgba);
    return std::make_unique<Image>(
        std::make_unique<Picture>(std::max(width, 1), std::max(height, 1), std::move(rgba)));
}

std::unique_ptr<Image> Image::Blank(int width, int height) {
    return std::make_unique<Image>(std::make_unique<Picture>(width, height));
}

Image::Image(std::unique_ptr<Picture> picture)
    : picture_(std::move(picture)), width_(picture_->Width()), height_(picture_->Height()) {}
Image::Image(std::unique_ptr<Picture> picture, int width, int height)
    : picture_(std::move(picture)), width_(std::max(width, 1)), height_(std::max(height, 1)) {}
Image::~Image() = default;

int Image::Width() const {
    return width_;
}
int Image::Height() const {
    return height_;
}

void Image::Fill(Color color) {
    if (picture_->Records()) {
        picture_->Record({'F', detail::Pack(color)});
        return;
    }
    picture_->Fill(color);
}

void Image::DrawImage(const Image& source, const GeoM& transform) {
    if (picture_->Records()) {
        picture_->Record(
            {'D', ImageAccess::PictureOf(source).Digest(), bitsOf(transform.a),
             bitsOf(transform.b), bitsOf(transform.c), bitsOf(transform.d), bitsOf(transform.tx),
             bitsOf(transform.ty)});
        return;
    }
    const GeoM m = betweenPictures(transform, ImageAccess::ResolutionOf(source),
                                   ImageAccess::ResolutionOf(*this));
    if (&source == this) {
        const auto snapshot = FromPicture(picture_->Width(), picture_->Height(), ReadPixels());
        drawPicture(*picture_, ImageAccess::PictureOf(*snapshot), m);
    } else {
        drawPicture(*picture_, ImageAccess::PictureOf(source), m);
    }
}

bool Image::Repaint(const Painter& paint) {
    if (!ImageAccess::ResolutionOf(*this).Native()) {
        return false;  // the painter's bytes would not be the image's width x height
    }
    Picture& self = *picture_;
    const PixelArea previous = self.Repainted();
    uint8_t* pixels = self.DrawTarget();
    if (pixels == nullptr) {
        return false;
    }
    const std::span<uint8_t> bytes(pixels, self.ByteCount());
    const std::optional<PixelArea> area = paint(bytes, previous);
    if (!area) {
        self.NoteRepainted(previous);  // untouched, and already in the image's layout
        return false;
    }
    const PixelArea painted = clipped(*area, self.Width(), self.Height());
    // Only the painted area holds R, G, B, A bytes; outside it every byte is zero in either layout.
    for (int y = painted.y; y < painted.y + painted.height; ++y) {
        packInPlace(bytes.subspan(static_cast<size_t>(y) * self.Width() * BytesPerPixel +
                                      static_cast<size_t>(painted.x) * BytesPerPixel,
                                  static_cast<size_t>(painted.width) * BytesPerPixel));
    }
    self.NoteRepainted(painted);
    return true;
}

std::vector<uint8_t> Image::ReadPixels() const {
    const Picture& self = *picture_;
    std::vector<uint8_t> rgba(static_cast<size_t>(self.Width()) * self.Height() * BytesPerPixel);
    size_t at = 0;
    for (int y = 0; y < self.Height(); ++y) {
        for (int x = 0; x < self.Width(); ++x, at += BytesPerPixel) {
            const Color c = detail::Unpack(self.At(x, y));
            rgba[at] = c.r;
            rgba[at + 1] = c.g;
            rgba[at + 2] = c.b;
            rgba[at + 3] = c.a;
        }
    }
    return rgba;
}

}  // namespace engine
