// The sprite check's findings as an artist reads them, one line each, and as JSON for scripts.
#pragma once

#include <string>

#include "check.h"

namespace spriteinfo {

// One line per finding: where (frames, layer, tag), then what the player sees. A file without
// findings gives one line that says so.
std::string CheckText(const CheckReport& report, const std::string& path);

std::string CheckJson(const CheckReport& report, const std::string& path);

}  // namespace spriteinfo
