// Loading a sprite file from disk: the whole file is read in one piece into the buffer that the
// parsed File then keeps. Only a regular file of at most MaxFileBytes is opened at all, so that a
// FIFO, a device such as /dev/zero or a huge file fails at once instead of blocking or filling
// memory. Errors name the operation and the path, as the system reports them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "aseprite/internal.h"
#include "common/format.h"

namespace aseprite {
namespace {

struct FileBytes {
    std::shared_ptr<uint8_t[]> bytes;
    size_t size = 0;
};

quell::Error systemError(const char* operation, const std::string& filename,
                         const std::string& reason) {
    return quell::Error(quell::Format("%s %s: %s", operation, filename.c_str(), reason.c_str()));
}

quell::Error systemError(const char* operation, const std::string& filename, int error) {
    return systemError(operation, filename, std::strerror(error));
}

// The size of `filename` when it is a regular file small enough to read.
quell::Result<uint64_t> checkedSize(const std::string& filename) {
    std::error_code error;
    const auto status = std::filesystem::status(filename, error);
    if (error) {
        // Not found, or a directory on the way that cannot be searched: opening fails the same way.
        return quell::Fail(systemError("open", filename, error.message()));
    }
    if (std::filesystem::is_directory(status)) {
        return quell::Fail(systemError("read", filename, EISDIR));
    }
    if (!std::filesystem::is_regular_file(status)) {
        return quell::Fail(quell::Format("read %s: not a regular file", filename.c_str()),
                           ErrorNotRegularFile);
    }
    const uintmax_t size = std::filesystem::file_size(filename, error);
    if (error) {
        return quell::Fail(systemError("read", filename, error.message()));
    }
    if (size > MaxFileBytes) {
        return quell::Fail(quell::Format("read %s: %llu bytes is more than the %llu a sprite file "
                                         "may have",
                                         filename.c_str(), static_cast<unsigned long long>(size),
                                         static_cast<unsigned long long>(MaxFileBytes)),
                           ErrorFileTooLarge);
    }
    return size;
}

// Reads the `size` bytes that the file held when it was looked at. One byte more is asked for, so
// that a file that grew in between is noticed rather than parsed cut short.
quell::Result<FileBytes> readWholeFile(const std::string& filename) {
    auto size = checkedSize(filename);
    if (!size) {
        return quell::Fail(size.error());
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(filename.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        return quell::Fail(systemError("open", filename, errno));
    }
    FileBytes read{std::make_shared_for_overwrite<uint8_t[]>(*size + 1)};
    read.size = std::fread(read.bytes.get(), 1, *size + 1, file.get());
    if (std::ferror(file.get())) {
        return quell::Fail(systemError("read", filename, errno));
    }
    if (read.size > *size) {
        return quell::Fail(
            quell::Format("read %s: the file grew while it was read", filename.c_str()));
    }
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
