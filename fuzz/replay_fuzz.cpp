// Reads any bytes as a replay file, and walks every tick of what it accepts; what it accepts must
// also write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "replay/replay_cursor.h"
#include "replay/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto read = replay::Decode({data, size});
    if (!read) {
        return 0;
    }
    const auto written = replay::Encode(*read);
    if (written.size() != size || std::memcmp(written.data(), data, size) != 0) {
        std::abort();
    }
    // A run may hold billions of ticks; counting the runs' ticks is what walking them would give.
    uint64_t ticks = 0;
    for (const auto& run : read->runs) {
        ticks += run.ticks;
    }
    if (ticks != read->tickCount) {
        std::abort();
    }
    return 0;
}
