/*
 * Runs the sprite check. CheckSprite first fills framesLookedAt, then hands the report to the
 * drawing, animation, unseen-frame and placement checks in that order, and each of them appends
 * findings. With a character, the frames looked at are that character's shown frames; without one,
 * they are every frame. The second overload builds the choice straight from --as.
 */
#include "check.h"

#include <algorithm>

#include "check_rules.h"

namespace spriteinfo {

bool CheckReport::LooksWrong() const {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& finding) { return finding.looksWrong; });
}

CheckReport CheckSprite(const aseprite::File& file, const CharacterChoice& choice) {
    CheckReport report{.choice = choice};
    const std::optional<Character> character = choice.character;
    if (character) {
        report.framesLookedAt = ShownFramesOfFile(file, *character);
    } else {
        // Frames are pushed in ascending order, which the binary search over framesLookedAt in
        // CheckDrawing relies on.
        for (int f = 0; f < static_cast<int>(file.Frames.size()); ++f) {
            report.framesLookedAt.push_back(f);
        }
    }
    // framesLookedAt has to be filled before this line, because the drawing, animation and
    // placement checks all read it.
    CheckDrawing(file, ReadLayers(file), report);
    CheckAnimation(file, character, report);
    if (character) {
        CheckUnseenFrames(file, *character, report);
    }
    CheckPlacement(file, character, report);
    return report;
}

CheckReport CheckSprite(const aseprite::File& file, std::optional<Character> character) {
    return CheckSprite(file, CharacterChoice{.character = character,
                                             .source = character ? CharacterSourceOption
                                                                 : CharacterSourceNone});
}

}  // namespace spriteinfo
