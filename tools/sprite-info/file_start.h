// The first bytes of a file that may be anything an artist names as an output: opened without
// waiting, so that a pipe or a device put in the file's place fails instead of blocking.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/error.h"

namespace spriteinfo {

// Up to `count` bytes from the start of a regular file.
quell::Result<std::vector<uint8_t>> ReadFileStart(const std::string& path, size_t count);

}  // namespace spriteinfo
