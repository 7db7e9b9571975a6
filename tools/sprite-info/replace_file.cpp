#include "replace_file.h"

#include <fcntl.h>
#include <unistd.h>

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
                          quell::Format(".%s.%d-%d.tmp", targetPath.filename().c_str(),
                                        static_cast<int>(::getpid()), attempt))
                             .string();
        temporary.fd =
            ::open(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
    return writeAll(file.Get(), bytes) && ::fsync(file.Get()) == 0 && file.Close() == 0;
}

tl::unexpected<quell::Error> cannotWrite(const std::string& path, int error) {
    return quell::Fail(quell::Format("cannot write %s: %s", path.c_str(), std::strerror(error)));
}

}  // namespace

quell::Status ReplaceFile(const std::string& path, std::span<const uint8_t> bytes) {
    const Temporary temporary = createTemporary(path);
    if (temporary.fd < 0) {
        return cannotWrite(path, errno);
    }
    Descriptor file(temporary.fd);
    if (!fillAndClose(file, bytes) || ::rename(temporary.path.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.path.c_str());
        return cannotWrite(path, error);
    }
    return {};
}

}  // namespace spriteinfo
