#include "engine/picture.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "engine/log.h"

namespace engine::detail {
namespace {

// Larger pictures are refused before the allocator is asked: the largest screen (16384 pixels a
// side) fits, and no sprite or background comes near it.
constexpr size_t largestPictureBytes = size_t{1} << 31;

// FNV-1a's start and step, over 64-bit words.
constexpr uint64_t digestStart = 0xcbf29ce484222325;
uint64_t mixed(uint64_t digest, uint64_t word) {
    return (digest ^ word) * 0x100000001b3;
}

}  // namespace

Picture::Picture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

Picture::Picture(PixelView view) : Picture(view.width, view.height) {
    memory_ = view.pixels;
    lent_ = true;
}

Picture::Picture(int width, int height, std::vector<uint8_t>&& packed) : Picture(width, height) {
    owned_ = std::move(packed);
    memory_ = owned_.data();
    holdsPixels_ = true;
}

Picture::Picture(Recording size) : Picture(size.width, size.height) {
    recording_ = true;
    recorded_ = mixed(mixed(digestStart, static_cast<uint64_t>(width_)), height_);
}

void Picture::Record(std::initializer_list<uint64_t> words) {
    for (uint64_t word : words) {
        recorded_ = mixed(recorded_, word);
    }
}

uint64_t Picture::Digest() const {
    if (recording_) {
        return recorded_;
    }
    if (digest_ && digest_->first == drawings_) {
        return digest_->second;
    }
    uint64_t digest = mixed(mixed(digestStart, static_cast<uint64_t>(width_)), height_);
    if (IsSolid()) {
        digest = mixed(digest, Pack(solid_));
    } else {
        const size_t rowBytes = static_cast<size_t>(width_) * BytesPerPixel;
        for (int y = 0; y < height_; ++y) {
            const uint8_t* row = Row(y);
            for (size_t at = 0; at + sizeof(uint64_t) <= rowBytes; at += sizeof(uint64_t)) {
                uint64_t word = 0;
                std::memcpy(&word, row + at, sizeof word);
                digest = mixed(digest, word);
            }
            if (rowBytes % sizeof(uint64_t) != 0) {
                uint64_t word = 0;
                std::memcpy(&word, row + rowBytes - rowBytes % sizeof(uint64_t),
                            rowBytes % sizeof(uint64_t));
                digest = mixed(digest, word);
            }
        }
    }
    digest_ = {drawings_, digest};
    return digest;
}

Pixel Picture::At(int x, int y) const {
    return IsSolid() ? Pack(solid_) : LoadPixel(Row(y) + x * BytesPerPixel);
}

const uint8_t* Picture::Row(int y) const {
    return memory_ + static_cast<size_t>(y) * width_ * BytesPerPixel;
}

uint8_t* Picture::Row(int y) {
    return const_cast<uint8_t*>(std::as_const(*this).Row(y));
}

size_t Picture::ByteCount() const {
    return size_t{BytesPerPixel} * static_cast<size_t>(width_) * height_;
}

uint8_t* Picture::DrawTarget(bool overwritesEveryPixel) {
    visibleBox_.reset();
    repainted_.reset();
    ++drawings_;
    if (recording_) {
        return nullptr;  // nothing draws on it but through Record
    }
    if (holdsPixels_) {
        return memory_;
    }
    if (!lent_ && !makeRoom()) {
        return nullptr;
    }
    if (!overwritesEveryPixel) {
        fillPixels(Pack(solid_));
    }
    holdsPixels_ = true;
    return memory_;
}

void Picture::Fill(Color color) {
    visibleBox_.reset();
    repainted_.reset();
    ++drawings_;
    solid_ = color;
    holdsPixels_ = false;
}

TexelBox Picture::VisibleBox() const {
    if (IsSolid()) {
        return solid_.a == 0 ? TexelBox{} : TexelBox{0, 0, width_, height_, solid_.a == 255};
    }
    if (!visibleBox_) {
        visibleBox_ = visibleTexels();
    }
    return *visibleBox_;
}

PixelArea Picture::Repainted() const {
    return repainted_.value_or(PixelArea{0, 0, width_, height_});
}

void Picture::NoteRepainted(PixelArea area) {
    repainted_ = area;
}

// Allocates the pixels of a picture that owns them; false, said once per picture, when there is
// no memory for them.
bool Picture::makeRoom() {
    try {
        if (ByteCount() > largestPictureBytes) {
            throw std::length_error("picture too large");
        }
        owned_.resize(ByteCount());
        memory_ = owned_.data();
        return true;
    } catch (const std::exception&) {
        owned_ = {};
        memory_ = nullptr;
        if (!noRoomSaid_) {
            noRoomSaid_ = true;
            Log("Cannot draw on a %dx%d image: not enough memory for its pixels", width_, height_);
        }
        return false;
    }
}

// The first row pixel by pixel, the others copied from it.
void Picture::fillPixels(Pixel pixel) {
    uint8_t* first = Row(0);
    for (int x = 0; x < width_; ++x) {
        StorePixel(first + x * BytesPerPixel, pixel);
    }
    const size_t rowBytes = static_cast<size_t>(width_) * BytesPerPixel;
    for (int y = 1; y < height_; ++y) {
        std::memcpy(Row(y), first, rowBytes);
    }
}

// Scans alpha a row at a time with whole-pixel loads, in a form the compiler vectorises: every
// frame advance of every character makes a new picture whose visible box is needed at once. After
// a repaint only its area can hold anything (every byte elsewhere is zero), so only it is scanned.
TexelBox Picture::visibleTexels() const {
    const PixelArea area = Repainted();
    const bool whole = area.width == width_ && area.height == height_;
    TexelBox box{width_, height_, 0, 0, whole};
    const int left = area.x, right = area.x + area.width;
    for (int y = area.y; y < area.y + area.height; ++y) {
        const uint8_t* row = Row(y);
        uint32_t any = 0, all = 0xff;
        for (int x = left; x < right; ++x) {
            const uint32_t alpha = AlphaOf(LoadPixel(row + x * BytesPerPixel));
            any |= alpha;
            all &= alpha;
        }
        box.opaque = box.opaque && all == 0xff;
        if (any == 0) {
            continue;
        }
        int first = left, last = right - 1;
        while (AlphaOf(At(first, y)) == 0) {
            ++first;
        }
        while (AlphaOf(At(last, y)) == 0) {
            --last;
        }
        box.x0 = std::min(box.x0, first);
        box.x1 = std::max(box.x1, last + 1);
        box.y0 = std::min(box.y0, y);
        box.y1 = y + 1;
    }
    return box;
}

}  // namespace engine::detail
