#include "check.h"

#include <algorithm>

#include "check_rules.h"

namespace spriteinfo {

bool CheckReport::LooksWrong() const {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& finding) { return finding.looksWrong; });
}

CheckReport CheckSprite(const aseprite::File& file, std::optional<Character> character) {
    CheckReport report{.character = character};
    if (character) {
        report.framesLookedAt = ShownFramesOfFile(file, *character);
    } else {
        for (int f = 0; f < static_cast<int>(file.Frames.size()); ++f) {
            report.framesLookedAt.push_back(f);
        }
    }
    CheckDrawing(file, ReadLayers(file), report);
    CheckAnimation(file, character, report);
    CheckPlacement(file, character, report);
    return report;
}

}  // namespace spriteinfo
