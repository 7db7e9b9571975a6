/*
 * Reads a replay file into memory and decodes it, and encodes a recording and writes it in one
 * atomic step. The read buffer is sized from the file's size at opening, plus one byte, so a file
 * that gives back more than that is refused. Decode errors get the path in front and keep their
 * kind.
 */
#include <string_view>
#include <vector>

#include "common/asset_file.h"
#include "common/write_file_atomically.h"
#include "replay/replay_file.h"

namespace replay {

quell::Result<Replay> ReadReplayFile(const std::string& path) {
    auto file = quell::OpenAssetFile(path, {MaxFileBytes, "a replay file"});
    if (!file) {
        return quell::Fail(file.error());
    }
    // One byte more than the size it was opened at, to notice a file that grows while it is read.
    std::vector<uint8_t> bytes(file->Size() + 1);
    auto got = file->Read(bytes);
    if (!got) {
        return quell::Fail(got.error());
    }
    // More bytes than the opened size means the file grew: opened at 10 bytes, 11 read.
    if (*got > file->Size()) {
        return quell::Fail(quell::Error("read " + path + ": the file grew while it was read"));
    }
    bytes.resize(*got);
    auto recording = Decode(bytes);
    if (!recording) {
        // The kind is kept, so callers can still tell not-a-replay, newer version and damaged
        // apart after the path is added.
        return quell::Fail(quell::Error::Wrap(path + ": ", recording.error(),
                                              recording.error().Kind()));
    }
    return recording;
}

quell::Status WriteReplayFile(const std::string& path, const Replay& recording) {
    const auto bytes = Encode(recording);
    return quell::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace replay
