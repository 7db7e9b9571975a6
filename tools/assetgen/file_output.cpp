/*
 * Writes a buffer to a file and reports any failure with the path and errno's text.
 */
#include "file_output.h"

#include <cerrno>
#include <cstring>

#include "common/format.h"

namespace assetgen {

quell::Status WriteFileBytes(std::span<const uint8_t> bytes, const std::string& path) {
    OutputFile file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        return quell::Fail(
            quell::Format("cannot create %s: %s", path.c_str(), std::strerror(errno)));
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // Closing explicitly after release lets a failure on close be reported like a failed write.
    if (std::fclose(file.release()) != 0 || !written) {
        return quell::Fail(
            quell::Format("cannot write %s: %s", path.c_str(), std::strerror(errno)));
    }
    return {};
}

}  // namespace assetgen
