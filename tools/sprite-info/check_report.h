// The sprite check's findings as an artist reads them, one line each, and as JSON for scripts.
#pragma once

#include <string>

#include "check.h"

namespace spriteinfo {

// One line per finding: where (frames, layer, tag), then what the player sees. A file without
// findings gives one line that says so.
std::string CheckText(const CheckReport& report, const std::string& path);

std::string CheckJson(const CheckReport& report, const std::string& path);

// A check that could not be made, for scripts: {"file": ..., "error": ...}; the file is null when
// the command line named none that could be told apart.
std::string CheckErrorJson(const std::string* path, const std::string& message);

}  // namespace spriteinfo
