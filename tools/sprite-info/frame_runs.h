// Frame numbers written as an artist reads them: runs of consecutive frames ("3, 5-7").
#pragma once

#include <string>
#include <vector>

namespace spriteinfo {

// `frames` in ascending order; an empty list gives an empty text.
std::string FrameRuns(const std::vector<int>& frames);

}  // namespace spriteinfo
