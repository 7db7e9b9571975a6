// Writing a whole file so that readers only ever see the old contents or the new: the bytes go to
// a temporary file in the same folder, which is then renamed over the target. A failure removes
// the temporary file and leaves the target as it was.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/error.h"

namespace spriteinfo {

// Replaces or creates `path` with `bytes`. The new file gets the usual permissions (0666 less
// the umask), as a file made by the shell would.
quell::Status ReplaceOutputFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace spriteinfo
