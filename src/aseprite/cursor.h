// A bounded little-endian read cursor over bytes in memory. A field read takes exactly its width
// or fails with "EOF" (no byte left) or "unexpected EOF" (some but not all); a skip takes what is
// there and never fails. Nothing ever reads past the end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/error.h"

namespace aseprite {

class Cursor {
  public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    quell::Result<uint8_t> ReadU8();
    quell::Result<uint16_t> ReadU16();
    quell::Result<int16_t> ReadI16();
    quell::Result<uint32_t> ReadU32();
    // Field reads into an existing field, for records read field by field.
    quell::Status Read(uint8_t& field) { return assign(field, ReadU8()); }
    quell::Status Read(uint16_t& field) { return assign(field, ReadU16()); }
    quell::Status Read(int16_t& field) { return assign(field, ReadI16()); }
    quell::Status Read(uint32_t& field) { return assign(field, ReadU32()); }
    quell::Status Read(std::array<uint8_t, 3>& field);

    // Copies exactly `count` bytes; the length is checked before anything is reserved.
    quell::Result<std::vector<uint8_t>> ReadBytes(size_t count);
    // Takes exactly `count` bytes as a view into the cursor's bytes, with the errors of ReadBytes.
    quell::Result<std::span<const uint8_t>> ReadView(size_t count);

    void Skip(size_t count);
    size_t Remaining() const { return bytes_.size() - offset_; }
    std::span<const uint8_t> Rest() const { return bytes_.subspan(offset_); }

  private:
    template <typename T>
    static quell::Status assign(T& field, quell::Result<T> value) {
        if (!value) {
            return quell::Fail(value.error());
        }
        field = *value;
        return {};
    }

    // Takes `width` bytes for a field read, or reports why it cannot.
    quell::Result<const uint8_t*> take(size_t width);

    std::span<const uint8_t> bytes_;
    size_t offset_ = 0;
};

}  // namespace aseprite
