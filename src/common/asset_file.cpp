// The path is looked at before it is opened because opening is not harmless for everything a path
// can name: a FIFO's open waits for a writer, a device's open may act on the device. The open
// itself does not wait either (O_NONBLOCK), and what it opened is looked at again, since another
// file may have been put in the path's place between the two.
#include "common/asset_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "common/format.h"

namespace quell {
namespace {

#if defined(_WIN32)

using FileStatus = struct _stat64;

int statPath(const std::string& path, FileStatus& status) {
    return _stat64(path.c_str(), &status);
}
int statOpenFile(int descriptor, FileStatus& status) {
    return _fstat64(descriptor, &status);
}
bool isDirectory(const FileStatus& status) {
    return (status.st_mode & _S_IFMT) == _S_IFDIR;
}
// The C runtime calls a console or a printer a character device but a pipe may pass as a
// regular file; Windows itself tells a file on a disk from everything else.
bool isRegularFile(const FileStatus& status) {
    return (status.st_mode & _S_IFMT) == _S_IFREG;
}
bool isRegularOpenFile(int descriptor, const FileStatus& status) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    return isRegularFile(status) && GetFileType(handle) == FILE_TYPE_DISK;
}
// Windows opens pipes and devices without waiting on a reader or writer.
int openWithoutWaiting(const std::string& path) {
    return _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
bool letReadsWait(int /*descriptor*/) {
    return true;
}
int64_t readSome(int descriptor, uint8_t* into, size_t count) {
    const auto asked = static_cast<unsigned>(std::min<size_t>(count, INT_MAX));
    return _read(descriptor, into, asked);
}
void closeFile(int descriptor) {
    _close(descriptor);
}
std::FILE* streamOver(int descriptor) {
    return _fdopen(descriptor, "rb");
}

#else

using FileStatus = struct stat;

int statPath(const std::string& path, FileStatus& status) {
    return stat(path.c_str(), &status);
}
int statOpenFile(int descriptor, FileStatus& status) {
    return fstat(descriptor, &status);
}
bool isDirectory(const FileStatus& status) {
    return S_ISDIR(status.st_mode);
}
bool isRegularFile(const FileStatus& status) {
    return S_ISREG(status.st_mode);
}
bool isRegularOpenFile(int /*descriptor*/, const FileStatus& status) {
    return isRegularFile(status);
}
int openWithoutWaiting(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}
bool letReadsWait(int descriptor) {
    const int flags = fcntl(descriptor, F_GETFL);
    return flags != -1 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
}
int64_t readSome(int descriptor, uint8_t* into, size_t count) {
    int64_t got = -1;
    do {
        got = read(descriptor, into, std::min<size_t>(count, std::numeric_limits<ssize_t>::max()));
    } while (got < 0 && errno == EINTR);
    return got;
}
void closeFile(int descriptor) {
    close(descriptor);
}
std::FILE* streamOver(int descriptor) {
    return fdopen(descriptor, "rb");
}

#endif

Error systemError(const char* operation, const std::string& path, int error) {
    return Error(Format("%s %s: %s", operation, path.c_str(), std::strerror(error)));
}

// Whether what `status` describes is a file the loader may read: a regular file within the cap.
Status checkFile(const std::string& path, const FileStatus& status, bool regular,
                 const FileCap& cap) {
    if (isDirectory(status)) {
        return Fail(systemError("read", path, EISDIR));
    }
    if (!regular) {
        return Fail(Format("read %s: not a regular file", path.c_str()), ErrorNotRegularFile);
    }
    const auto size = static_cast<uint64_t>(status.st_size);
    if (size > cap.maxBytes) {
        return Fail(Format("read %s: %llu bytes is more than the %llu %s may have", path.c_str(),
                           static_cast<unsigned long long>(size),
                           static_cast<unsigned long long>(cap.maxBytes), cap.kindOfFile),
                    ErrorFileTooLarge);
    }
    return {};
}

// The size of the file behind `descriptor` once it has passed the same checks as its path.
Result<uint64_t> checkOpenFile(const std::string& path, int descriptor, const FileCap& cap) {
    FileStatus status{};
    if (statOpenFile(descriptor, status) != 0) {
        return Fail(systemError("read", path, errno));
    }
    if (auto opened = checkFile(path, status, isRegularOpenFile(descriptor, status), cap);
        !opened) {
        return Fail(opened.error());
    }
    if (!letReadsWait(descriptor)) {
        return Fail(systemError("open", path, errno));
    }
    return static_cast<uint64_t>(status.st_size);
}

}  // namespace

AssetFile::AssetFile(std::string path, int descriptor, uint64_t size)
    : path_(std::move(path)), descriptor_(descriptor), size_(size) {}

AssetFile::~AssetFile() {
    if (descriptor_ >= 0) {
        closeFile(descriptor_);
    }
}

AssetFile::AssetFile(AssetFile&& other) noexcept
    : path_(std::move(other.path_)),
      descriptor_(std::exchange(other.descriptor_, -1)),
      size_(other.size_) {}

AssetFile& AssetFile::operator=(AssetFile&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) {
            closeFile(descriptor_);
        }
        path_ = std::move(other.path_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        size_ = other.size_;
    }
    return *this;
}

Result<size_t> AssetFile::Read(std::span<uint8_t> into) {
    size_t filled = 0;
    while (filled < into.size()) {
        const int64_t got = readSome(descriptor_, into.data() + filled, into.size() - filled);
        if (got < 0) {
            return Fail(systemError("read", path_, errno));
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<size_t>(got);
    }
    return filled;
}

Result<std::FILE*> AssetFile::IntoStream() && {
    std::FILE* stream = streamOver(descriptor_);
    if (stream == nullptr) {
        return Fail(systemError("open", path_, errno));
    }
    descriptor_ = -1;
    return stream;
}

Result<AssetFile> OpenAssetFile(const std::string& path, const FileCap& cap) {
    FileStatus status{};
    if (statPath(path, status) != 0) {
        return Fail(systemError("open", path, errno));
    }
    if (auto looked = checkFile(path, status, isRegularFile(status), cap); !looked) {
        return Fail(looked.error());
    }
    const int descriptor = openWithoutWaiting(path);
    if (descriptor < 0) {
        return Fail(systemError("open", path, errno));
    }
    auto size = checkOpenFile(path, descriptor, cap);
    if (!size) {
        closeFile(descriptor);
        return Fail(size.error());
    }
    return AssetFile(path, descriptor, *size);
}

Result<std::vector<uint8_t>> ReadWholeAssetFile(const std::string& path, const FileCap& cap) {
    auto file = OpenAssetFile(path, cap);
    if (!file) {
        return Fail(file.error());
    }
    std::vector<uint8_t> bytes(file->Size());
    auto read = file->Read(bytes);
    if (!read) {
        return Fail(read.error());
    }
    bytes.resize(*read);
    return bytes;
}

}  // namespace quell
