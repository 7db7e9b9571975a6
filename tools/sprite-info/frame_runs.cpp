/*
 * Joins frame numbers that arrive in ascending order into a comma-separated text, writing each run
 * of consecutive numbers as its first and last number joined by a dash.
 */
#include "frame_runs.h"

namespace spriteinfo {

std::string FrameRuns(const std::vector<int>& frames) {
    std::string text;
    for (size_t i = 0; i < frames.size();) {
        size_t end = i;
        // The run grows while the next number is one more than the current one. For [3, 5, 6, 7],
        // starting at 5, end moves to 7, and the text becomes "3, 5-7".
        while (end + 1 < frames.size() && frames[end + 1] == frames[end] + 1) {
            ++end;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += std::to_string(frames[i]);
        if (end > i) {
            text += '-';
            text += std::to_string(frames[end]);
        }
        i = end + 1;
    }
    return text;
}

}  // namespace spriteinfo
