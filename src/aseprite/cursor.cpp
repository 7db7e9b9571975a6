/*
 * Out-of-line Cursor members: the end-of-input error and reads of a byte vector or a 3-byte field,
 * each taking its bytes through take, so a short input fails with the cursor left where it was.
 */
#include "aseprite/cursor.h"

#include <algorithm>

#include "aseprite/aseprite.h"

namespace aseprite {

quell::Error Cursor::EndOfInput() const {
    if (Remaining() == 0) {
        return quell::Error("EOF", ErrorEOF);
    }
    // Reached when some bytes remain but fewer than the read needs, such as 2 left for a 4-byte
    // field.
    return quell::Error("unexpected EOF", ErrorUnexpectedEOF);
}

quell::Result<std::vector<uint8_t>> Cursor::ReadBytes(size_t count) {
    if (count == 0) {
        return std::vector<uint8_t>{};
    }
    return take(count).map(
        [count](const uint8_t* p) { return std::vector<uint8_t>(p, p + count); });
}

quell::Status Cursor::Read(std::array<uint8_t, 3>& field) {
    auto p = take(field.size());
    if (!p) {
        return quell::Fail(p.error());
    }
    std::copy_n(*p, field.size(), field.begin());
    return {};
}

}  // namespace aseprite
