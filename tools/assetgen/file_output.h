// Writing the generator's output files: a whole buffer at once, or through an open FILE that is
// closed on every path.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "common/error.h"

namespace assetgen {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OutputFile = std::unique_ptr<std::FILE, FileCloser>;

// Creates or replaces `path` with `bytes`; the error names the path and the OS's reason.
quell::Status WriteFileBytes(std::span<const uint8_t> bytes, const std::string& path);

}  // namespace assetgen
