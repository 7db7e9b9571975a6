// POSIX calls where they exist (mkstemp for a temporary name no other writer shares, fsync before
// the rename so that the rename never publishes blocks still in the cache); the Windows runtime's
// equivalents there, with a rename that replaces the old file.
#include "common/write_file_atomically.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace quell {
namespace {

Error systemFailure(const char* step, const std::string& path, int errorNumber) {
    return Error(std::string(step) + " " + path + ": " + std::strerror(errorNumber));
}

#ifdef _WIN32
// Paths are UTF-8 (as SDL gives them); the narrow calls would read them in the ANSI code page and
// miss a folder under a user name with letters outside it.
std::wstring widened(const std::string& path) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    std::wstring wide(size > 0 ? static_cast<size_t>(size) : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), size);
    wide.resize(wide.size() - 1);
    return wide;
}
// A name nobody else uses: a file that happens to be called "PATH.new" is left alone.
int openTemporary(std::string& name) {
    const std::string base = name;
    constexpr int mostTries = 100;
    for (int attempt = 0; attempt < mostTries; ++attempt) {
        name = base + ".new" + (attempt == 0 ? std::string() : std::to_string(attempt));
        int fd = -1;
        const errno_t failure =
            _wsopen_s(&fd, widened(name).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                      _SH_DENYRW, _S_IREAD | _S_IWRITE);
        if (failure != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}
void removeFile(const std::string& path) {
    _wremove(widened(path).c_str());
}
int writeSome(int fd, const char* bytes, size_t size) {
    return _write(fd, bytes, static_cast<unsigned>(size));
}
int flushToDisk(int fd) {
    return _commit(fd);
}
int closeFile(int fd) {
    return _close(fd);
}
bool replace(const std::string& from, const std::string& to) {
    if (MoveFileExW(widened(from).c_str(), widened(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}
#else
int openTemporary(std::string& name) {
    name += ".XXXXXX";
    std::vector<char> pattern(name.begin(), name.end());
    pattern.push_back('\0');
    const int fd = mkstemp(pattern.data());
    name.assign(pattern.data());
    return fd;
}
ssize_t writeSome(int fd, const char* bytes, size_t size) {
    return write(fd, bytes, size);
}
int flushToDisk(int fd) {
    return fsync(fd);
}
int closeFile(int fd) {
    return close(fd);
}
bool replace(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}
void removeFile(const std::string& path) {
    std::remove(path.c_str());
}
#endif

Status writeAll(int fd, const std::string& name, std::string_view contents) {
    size_t done = 0;
    while (done < contents.size()) {
        const auto written = writeSome(fd, contents.data() + done, contents.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return tl::unexpected(systemFailure("write", name, written < 0 ? errno : ENOSPC));
        }
        done += static_cast<size_t>(written);
    }
    if (flushToDisk(fd) != 0) {
        return tl::unexpected(systemFailure("flush", name, errno));
    }
    return {};
}

}  // namespace

Status WriteFileAtomically(const std::string& path, std::string_view contents) {
    std::string temporary = path;
    const int fd = openTemporary(temporary);
    if (fd < 0) {
        return tl::unexpected(systemFailure("create", temporary, errno));
    }
    auto written = writeAll(fd, temporary, contents);
    const int closeError = closeFile(fd) == 0 ? 0 : errno;
    if (written && closeError != 0) {
        written = tl::unexpected(systemFailure("close", temporary, closeError));
    }
    if (written && !replace(temporary, path)) {
        written = tl::unexpected(systemFailure("replace", path, errno));
    }
    if (!written) {
        removeFile(temporary);
    }
    return written;
}

Status CheckCanWriteAtomically(const std::string& path) {
    std::string temporary = path;
    const int fd = openTemporary(temporary);
    if (fd < 0) {
        return tl::unexpected(systemFailure("create", temporary, errno));
    }
    closeFile(fd);
    removeFile(temporary);
    return {};
}

}  // namespace quell
