// Loading a sprite file from disk: the whole file is read in one piece into the buffer that the
// parsed File then keeps. Only a regular file of at most MaxFileBytes is opened at all (the game's
// one way of opening its asset files), so that a FIFO, a device such as /dev/zero or a huge file
// fails at once instead of blocking or filling memory. Errors name the operation and the path, as
// the system reports them.
#include <memory>

#include "aseprite/internal.h"
#include "common/asset_file.h"
#include "common/format.h"

namespace aseprite {
namespace {

constexpr quell::FileCap spriteFileCap{MaxFileBytes, "a sprite file"};

struct FileBytes {
    std::shared_ptr<uint8_t[]> bytes;
    size_t size = 0;
};

// Reads the bytes that the file held when it was opened. One byte more is asked for, so that a
// file that grew in between is noticed rather than parsed cut short.
quell::Result<FileBytes> readWholeFile(const std::string& filename) {
    auto file = quell::OpenAssetFile(filename, spriteFileCap);
    if (!file) {
        return quell::Fail(file.error());
    }
    const uint64_t size = file->Size();
    FileBytes read{std::make_shared_for_overwrite<uint8_t[]>(size + 1)};
    auto got = file->Read(std::span<uint8_t>(read.bytes.get(), size + 1));
    if (!got) {
        return quell::Fail(got.error());
    }
    if (*got > size) {
        return quell::Fail(
            quell::Format("read %s: the file grew while it was read", filename.c_str()));
    }
    read.size = *got;
    return read;
}

}  // namespace

quell::Result<File> LoadFile(const std::string& filename) {
    auto read = readWholeFile(filename);
    if (!read) {
        return quell::Fail(
            quell::Error::Wrap("failed to read file: ", read.error(), ErrorReadFile));
    }
    return parseOwnedBytes(std::move(read->bytes), read->size);
}

}  // namespace aseprite
