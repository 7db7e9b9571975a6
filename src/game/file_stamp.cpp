/*
 * Takes a FileStamp of a path from one metadata query, using std::filesystem on Windows and stat
 * elsewhere; any failure gives the default stamp, which reads as not there.
 */
#include "game/file_stamp.h"

#if defined(_WIN32)
#include <chrono>
#include <filesystem>
#include <system_error>
#else
#include <sys/stat.h>
#endif

namespace game {

#if defined(_WIN32)

// Windows has no inode in reach of the standard library; size and time (100 ns steps) serve.
FileStamp StampOf(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // A size that cannot be read makes the whole file count as missing.
    if (error) {
        return {};
    }
    const auto modified = std::filesystem::last_write_time(path, error);
    if (error) {
        return {};
    }
    // This counts from the file clock's epoch and leaves device and fileId at zero, so stamps only
    // compare with one another.
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch());
    return {.exists = true, .size = size, .modifiedNanoseconds = sinceEpoch.count()};
}

#else

FileStamp StampOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return {};
    }
    constexpr int64_t nanosecondsPerSecond = 1'000'000'000;
    // Seconds are widened before the multiplication: 2 s and 5 ns give 2000000005.
    return {.exists = true,
            .size = static_cast<uint64_t>(status.st_size),
            .modifiedNanoseconds =
                int64_t{status.st_mtim.tv_sec} * nanosecondsPerSecond + status.st_mtim.tv_nsec,
            .device = static_cast<uint64_t>(status.st_dev),
            .fileId = static_cast<uint64_t>(status.st_ino)};
}

#endif

}  // namespace game
