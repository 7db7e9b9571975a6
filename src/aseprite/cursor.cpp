#include "aseprite/cursor.h"

#include <algorithm>

#include "aseprite/aseprite.h"

namespace aseprite {

quell::Result<const uint8_t*> Cursor::take(size_t width) {
    const size_t remaining = Remaining();
    if (remaining < width) {
        if (remaining == 0) {
            return quell::Fail("EOF", ErrorEOF);
        }
        return quell::Fail("unexpected EOF", ErrorUnexpectedEOF);
    }
    const uint8_t* start = bytes_.data() + offset_;
    offset_ += width;
    return start;
}

quell::Result<uint8_t> Cursor::ReadU8() {
    return take(1).map([](const uint8_t* p) { return p[0]; });
}

quell::Result<uint16_t> Cursor::ReadU16() {
    return take(2).map([](const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); });
}

quell::Result<int16_t> Cursor::ReadI16() {
    return ReadU16().map([](uint16_t v) { return static_cast<int16_t>(v); });
}

quell::Result<uint32_t> Cursor::ReadU32() {
    return take(4).map([](const uint8_t* p) {
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    });
}

quell::Result<std::vector<uint8_t>> Cursor::ReadBytes(size_t count) {
    if (count == 0) {
        return std::vector<uint8_t>{};
    }
    return take(count).map(
        [count](const uint8_t* p) { return std::vector<uint8_t>(p, p + count); });
}

quell::Result<std::span<const uint8_t>> Cursor::ReadView(size_t count) {
    if (count == 0) {
        return std::span<const uint8_t>{};
    }
    return take(count).map([count](const uint8_t* p) { return std::span<const uint8_t>(p, count); });
}

quell::Status Cursor::Read(std::array<uint8_t, 3>& field) {
    auto p = take(field.size());
    if (!p) {
        return quell::Fail(p.error());
    }
    std::copy_n(*p, field.size(), field.begin());
    return {};
}

void Cursor::Skip(size_t count) {
    offset_ += std::min(count, Remaining());
}

}  // namespace aseprite
