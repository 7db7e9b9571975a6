// A count with its noun, in the singular for exactly one: "1 frame", "0 frames", "35 frames".
#pragma once

#include <string>
#include <string_view>

namespace spriteinfo {

// `noun` is the singular; every noun sprite-info counts takes a plain "s".
inline std::string Counted(long long count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace spriteinfo
