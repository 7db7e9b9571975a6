#include "engine/image_impl.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "engine/log.h"

namespace engine {
namespace {

using detail::BytesPerPixel;
using detail::Pixel;

// Larger pictures are refused before the allocator is asked: the largest screen (16384 pixels a
// side) fits, and no sprite or background comes near it.
constexpr size_t largestPictureBytes = size_t{1} << 31;

// The first row pixel by pixel, the others copied from it.
void fillPixels(Image::Impl& image, Pixel pixel) {
    uint8_t* first = image.Row(0);
    for (int x = 0; x < image.width; ++x) {
        detail::StorePixel(first + x * BytesPerPixel, pixel);
    }
    const size_t rowBytes = static_cast<size_t>(image.width) * BytesPerPixel;
    for (int y = 1; y < image.height; ++y) {
        std::memcpy(image.Row(y), first, rowBytes);
    }
}

// Allocates the pixels of an image that owns them; false, said once per image, when there is no
// memory for them.
bool makeRoom(Image::Impl& image) {
    try {
        if (image.ByteCount() > largestPictureBytes) {
            throw std::length_error("picture too large");
        }
        image.pixels.resize(image.ByteCount());
        return true;
    } catch (const std::exception&) {
        image.pixels = {};
        if (!image.noRoomSaid) {
            image.noRoomSaid = true;
            Log("Cannot draw on a %dx%d image: not enough memory for its pixels", image.width,
                image.height);
        }
        return false;
    }
}

// Scans alpha a row at a time with whole-pixel loads, in a form the compiler vectorises: every
// frame advance of every character makes a new picture whose visible box is needed at once. After
// a repaint only its area can hold anything (every byte elsewhere is zero), so only it is scanned.
TexelBox visibleTexels(const Image::Impl& image) {
    const PixelArea area = image.Repainted();
    const bool whole = area.width == image.width && area.height == image.height;
    TexelBox box{image.width, image.height, 0, 0, whole};
    const int left = area.x, right = area.x + area.width;
    for (int y = area.y; y < area.y + area.height; ++y) {
        const uint8_t* row = image.Row(y);
        uint32_t any = 0, all = 0xff;
        for (int x = left; x < right; ++x) {
            const uint32_t alpha = detail::AlphaOf(detail::LoadPixel(row + x * BytesPerPixel));
            any |= alpha;
            all &= alpha;
        }
        box.opaque = box.opaque && all == 0xff;
        if (any == 0) {
            continue;
        }
        int first = left, last = right - 1;
        while (detail::AlphaOf(image.At(first, y)) == 0) {
            ++first;
        }
        while (detail::AlphaOf(image.At(last, y)) == 0) {
            --last;
        }
        box.x0 = std::min(box.x0, first);
        box.x1 = std::max(box.x1, last + 1);
        box.y0 = std::min(box.y0, y);
        box.y1 = y + 1;
    }
    return box;
}

}  // namespace

Image::Impl::Impl(int w, int h) : width(std::max(w, 1)), height(std::max(h, 1)) {}

Image::Impl::Impl(int w, int h, uint8_t* memory) : Impl(w, h) {
    outside = memory;
}

Pixel Image::Impl::At(int x, int y) const {
    return IsSolid() ? detail::Pack(solid) : detail::LoadPixel(Row(y) + x * BytesPerPixel);
}

const uint8_t* Image::Impl::Row(int y) const {
    const uint8_t* first = outside != nullptr ? outside : pixels.data();
    return first + static_cast<size_t>(y) * width * BytesPerPixel;
}

uint8_t* Image::Impl::Row(int y) {
    return const_cast<uint8_t*>(std::as_const(*this).Row(y));
}

size_t Image::Impl::ByteCount() const {
    return size_t{BytesPerPixel} * static_cast<size_t>(width) * height;
}

uint8_t* Image::Impl::DrawTarget(bool overwritesEveryPixel) {
    visibleBox.reset();
    repainted.reset();
    if (holdsPixels) {
        return Row(0);
    }
    if (outside == nullptr && !makeRoom(*this)) {
        return nullptr;
    }
    if (!overwritesEveryPixel) {
        fillPixels(*this, detail::Pack(solid));
    }
    holdsPixels = true;
    return Row(0);
}

TexelBox Image::Impl::VisibleBox() {
    if (IsSolid()) {
        return solid.a == 0 ? TexelBox{} : TexelBox{0, 0, width, height, solid.a == 255};
    }
    if (!visibleBox) {
        visibleBox = visibleTexels(*this);
    }
    return *visibleBox;
}

PixelArea Image::Impl::Repainted() const {
    return repainted.value_or(PixelArea{0, 0, width, height});
}

void Image::Impl::Fill(Color color) {
    visibleBox.reset();
    repainted.reset();
    solid = color;
    holdsPixels = false;
}

}  // namespace engine
