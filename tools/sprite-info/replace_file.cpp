#include "replace_file.h"

#include <sys/stat.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/format.h"
#include "descriptor.h"

namespace spriteinfo {
namespace {

namespace fs = std::filesystem;

// Another run writing the same output at the same moment picks another name.
constexpr int temporaryNameAttempts = 100;

#ifdef _WIN32
// Windows takes no permission bits but these; the folder's own rights apply to the new file.
constexpr int newFileMode = _S_IREAD | _S_IWRITE;

int syncToDisk(int fd) { return _commit(fd); }

// Windows' rename() refuses an existing target.
int replaceWith(const std::string& from, const std::string& to) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return 0;
    }
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        errno = ENOENT;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        errno = EACCES;
        break;
    default:
        errno = EIO;
    }
    return -1;
}
#else
constexpr int newFileMode = 0666;

int syncToDisk(int fd) { return ::fsync(fd); }

int replaceWith(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}
#endif

struct Temporary {
    std::string path;
    int fd = -1;
};

// Hidden, next to the target (a rename works only within one file system), and new: O_EXCL
// never opens a file that someone else made.
Temporary createTemporary(const std::string& target) {
    const fs::path targetPath(target);
    Temporary temporary;
    for (int attempt = 0; attempt < temporaryNameAttempts; ++attempt) {
        temporary.path = (targetPath.parent_path() /
                          quell::Format(".%s.%d-%d.tmp", targetPath.filename().string().c_str(),
                                        static_cast<int>(::getpid()), attempt))
                             .string();
        temporary.fd =
            ::open(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY | O_CLOEXEC,
                   newFileMode);
        if (temporary.fd >= 0 || errno != EEXIST) {
            break;
        }
    }
    return temporary;
}

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            errno = written == 0 ? EIO : errno;
            return false;
        }
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return true;
}

// The bytes are on disk before the rename makes them the target, so that a crash right after it
// cannot leave an empty picture in the old one's place.
bool fillAndClose(Descriptor& file, std::span<const uint8_t> bytes) {
    return writeAll(file.Get(), bytes) && syncToDisk(file.Get()) == 0 && file.Close() == 0;
}

tl::unexpected<quell::Error> cannotWrite(const std::string& path, int error) {
    return quell::Fail(quell::Format("cannot write %s: %s", path.c_str(), std::strerror(error)));
}

}  // namespace

quell::Status ReplaceOutputFile(const std::string& path, std::span<const uint8_t> bytes) {
    const Temporary temporary = createTemporary(path);
    if (temporary.fd < 0) {
        return cannotWrite(path, errno);
    }
    Descriptor file(temporary.fd);
    if (!fillAndClose(file, bytes) || replaceWith(temporary.path, path) != 0) {
        const int error = errno;
        ::unlink(temporary.path.c_str());
        return cannotWrite(path, error);
    }
    return {};
}

}  // namespace spriteinfo
