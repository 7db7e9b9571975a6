/*
 * Reads up to a given number of bytes from the start of a regular file. The open uses O_NONBLOCK,
 * so a pipe in the file's place does not wait for a writer. The Descriptor closes the file on
 * every return.
 */
#include "file_start.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "common/format.h"
#include "descriptor.h"

namespace spriteinfo {
namespace {

quell::Error systemError(const std::string& path) {
    return quell::Error(quell::Format("%s: %s", path.c_str(), std::strerror(errno)));
}

}  // namespace

quell::Result<std::vector<uint8_t>> ReadFileStart(const std::string& path, size_t count) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_BINARY | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsOpen()) {
        return quell::Fail(systemError(path));
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        return quell::Fail(systemError(path));
    }
    // Refused before any read, so a device or pipe is never read from.
    if (!S_ISREG(info.st_mode)) {
        return quell::Fail(quell::Format("%s: not a regular file", path.c_str()));
    }
    std::vector<uint8_t> bytes(count);
    // A single read: the vector shrinks to whatever that call returned, so an empty file gives an
    // empty vector.
    const ssize_t got = ::read(file.Get(), bytes.data(), count);
    if (got < 0) {
        return quell::Fail(systemError(path));
    }
    bytes.resize(static_cast<size_t>(got));
    return bytes;
}

}  // namespace spriteinfo
