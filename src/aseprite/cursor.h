// A bounded little-endian read cursor over bytes in memory. A field read takes exactly its width
// or fails with "EOF" (no byte left) or "unexpected EOF" (some but not all); a skip takes what is
// there and never fails. Nothing ever reads past the end.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "common/error.h"

namespace aseprite {

class Cursor {
  public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    quell::Result<uint8_t> ReadU8() {
        return take(1).map([](const uint8_t* p) { return p[0]; });
    }
    quell::Result<uint16_t> ReadU16() {
        return take(2).map(
            [](const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); });
    }
    quell::Result<int16_t> ReadI16() {
        return ReadU16().map([](uint16_t v) { return static_cast<int16_t>(v); });
    }
    quell::Result<uint32_t> ReadU32() {
        return take(4).map([](const uint8_t* p) {
            return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                   (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
        });
    }
    // Field reads into an existing field, for records read field by field.
    quell::Status Read(uint8_t& field) { return assign(field, ReadU8()); }
    quell::Status Read(uint16_t& field) { return assign(field, ReadU16()); }
    quell::Status Read(int16_t& field) { return assign(field, ReadI16()); }
    quell::Status Read(uint32_t& field) { return assign(field, ReadU32()); }
    quell::Status Read(std::array<uint8_t, 3>& field);

    // Copies exactly `count` bytes; the length is checked before anything is reserved.
    quell::Result<std::vector<uint8_t>> ReadBytes(size_t count);
    // Takes exactly `count` bytes as a view into the cursor's bytes, with the errors of ReadBytes.
    quell::Result<std::span<const uint8_t>> ReadView(size_t count) {
        if (count == 0) {
            return std::span<const uint8_t>{};
        }
        return take(count).map(
            [count](const uint8_t* p) { return std::span<const uint8_t>(p, count); });
    }

    void Skip(size_t count) { offset_ += std::min(count, Remaining()); }

    // Reads a field when all its bytes are there; false, with nothing taken, when not.
    template <typename Field>
        requires std::is_integral_v<Field>
    bool TryRead(Field& field) {
        using Unsigned = std::make_unsigned_t<Field>;
        if (Remaining() < sizeof(Field)) {
            return false;
        }
        Unsigned value = 0;
        for (size_t i = 0; i < sizeof(Field); ++i) {
            value = static_cast<Unsigned>(value | static_cast<Unsigned>(bytes_[offset_ + i])
                                                      << (8 * i));
        }
        offset_ += sizeof(Field);
        field = static_cast<Field>(value);
        return true;
    }
    bool TryRead(std::array<uint8_t, 3>& field) {
        if (Remaining() < field.size()) {
            return false;
        }
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset_), field.size(),
                    field.begin());
        offset_ += field.size();
        return true;
    }

    // "EOF" when no byte is left, "unexpected EOF" when some are.
    quell::Error EndOfInput() const;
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

    // Takes `width` bytes for a field read, or reports why it cannot. Inline, as every field read
    // of every cel of every composed frame comes through here.
    quell::Result<const uint8_t*> take(size_t width) {
        if (Remaining() < width) {
            return quell::Fail(EndOfInput());
        }
        const uint8_t* start = bytes_.data() + offset_;
        offset_ += width;
        return start;
    }

    std::span<const uint8_t> bytes_;
    size_t offset_ = 0;
};

// Reads the fields of one record in order and remembers whether one did not fit; the reads and
// skips after it then do nothing, and Status gives that field's end-of-input error. A plain
// sequence of calls, and cheap: no result is made per field, and every spawning orc reads its
// sprite file field by field.
class FieldReader {
  public:
    explicit FieldReader(Cursor& cursor) : cursor_(cursor) {}

    template <typename Field>
    FieldReader& Read(Field& field) {
        complete_ = complete_ && cursor_.TryRead(field);
        return *this;
    }
    FieldReader& Skip(size_t count) {
        if (complete_) {
            cursor_.Skip(count);
        }
        return *this;
    }
    quell::Status Status() const {
        if (complete_) {
            return {};
        }
        return quell::Fail(cursor_.EndOfInput());
    }

  private:
    Cursor& cursor_;
    bool complete_ = true;
};

}  // namespace aseprite
