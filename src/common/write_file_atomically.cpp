#include "common/write_file_atomically.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include "common/format.h"

namespace quell {
namespace {

Error stepFailed(const char* step, const std::string& path, int error) {
    return Error(Format("%s %s: %s", step, path.c_str(), std::strerror(error)));
}

bool flushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) {
        return false;
    }
#if defined(_WIN32)
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

// Windows' rename does not replace an existing file; MoveFileEx would, but the C runtime's
// remove-then-rename keeps this free of <windows.h> and a reader sees no part-written file.
int replaceFile(const std::string& from, const std::string& to) {
#if defined(_WIN32)
    std::remove(to.c_str());
#endif
    return std::rename(from.c_str(), to.c_str());
}

}  // namespace

Status WriteFileAtomically(const std::string& path, std::string_view contents) {
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return Fail(stepFailed("create", temporary, errno));
    }
    const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    int error = errno;
    const bool flushed = written && flushToDisk(file);
    if (written && !flushed) {
        error = errno;
    }
    if (std::fclose(file) != 0 && written && flushed) {
        error = errno;
        std::remove(temporary.c_str());
        return Fail(stepFailed("write", path, error));
    }
    if (!written || !flushed) {
        std::remove(temporary.c_str());
        return Fail(stepFailed("write", path, error));
    }
    if (replaceFile(temporary, path) != 0) {
        error = errno;
        std::remove(temporary.c_str());
        return Fail(stepFailed("rename", path, error));
    }
    return {};
}

}  // namespace quell
