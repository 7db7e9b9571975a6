// Where the figure stands on the canvas, as the game places it: the canvas is drawn ten-fold,
// centred on the character's position, so the feet belong on the ground row and the figure on the
// centre column. Facing left mirrors the canvas about that column, and the hit boxes are centred
// on it. Only the frames a player sees are measured, as the game composes them.
#include <cmath>
#include <cstdlib>
#include <map>

#include "check_rules.h"
#include "common/format.h"
#include "game/placed_box.h"

namespace spriteinfo {
namespace {

// A stride or a swung weapon moves the figure's centre by a few pixels; more looks displaced.
constexpr double maxCentreOffset = 4;

struct Figure {
    bool empty = true;
    int bottom = 0;         // the lowest row with a pixel that is not fully transparent
    double centreLine = 0;  // the mean x of those pixels' centres: a column's left edge + 0.5
};

Figure measure(const aseprite::Picture& picture) {
    Figure figure;
    double sumX = 0;
    int64_t count = 0;
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            if (picture.Pixels[(static_cast<size_t>(y) * picture.Width + x) * 4 + 3] != 0) {
                figure.bottom = y;
                sumX += x + 0.5;
                ++count;
            }
        }
    }
    figure.empty = count == 0;
    figure.centreLine = count > 0 ? sumX / static_cast<double>(count) : 0;
    return figure;
}

// Frames the character shows standing; a dying body lies on the ground off the centre.
std::vector<bool> standingFrames(const aseprite::File& file, std::optional<Character> character) {
    std::vector<bool> standing(file.Frames.size(), !character.has_value());
    if (!character) {
        return standing;
    }
    if (!standing.empty()) {
        standing[0] = true;
    }
    for (const Animation& animation : Animations(*character)) {
        if (animation.playback == PlaybackHoldLast) {
            continue;
        }
        for (int f : ShownFrames(RangeOf(file, animation), animation.playback)) {
            if (f < static_cast<int>(standing.size())) {
                standing[f] = true;
            }
        }
    }
    return standing;
}

// Findings of one kind and measured value, with every frame that shares them.
using Grouped = std::map<std::pair<std::string, int>, Finding>;

void add(Grouped& grouped, const std::string& kind, int value, int frame, std::string message) {
    Finding& finding = grouped[{kind, value}];
    if (finding.kind.empty()) {
        finding.kind = kind;
        finding.message = std::move(message);
    }
    finding.frames.push_back(frame);
}

std::string feetMessage(int bottom) {
    const int rows = std::abs(bottom - game::feetRow);
    return quell::Format("feet on row %d, not %d: the character %s %d pixel%s %s the ground",
                         bottom, game::feetRow, bottom < game::feetRow ? "floats" : "sinks", rows,
                         rows == 1 ? "" : "s", bottom < game::feetRow ? "above" : "into");
}

std::string centreMessage(int offset) {
    return quell::Format(
        "figure centred %d pixel%s %s of column %d: it stands beside its position and hit boxes, "
        "and jumps sideways when it turns",
        std::abs(offset), std::abs(offset) == 1 ? "" : "s", offset < 0 ? "left" : "right",
        game::centreColumn);
}

}  // namespace

void CheckPlacement(const aseprite::File& file, std::optional<Character> character,
                    CheckReport& report) {
    const aseprite::Header& header = file.Header;
    if (header.Width != game::characterCanvasSize || header.Height != game::characterCanvasSize) {
        report.findings.push_back(
            {.kind = "canvas-size",
             .message = quell::Format(
                 "canvas %ux%u, not %dx%d: the game centres any canvas on the character, so the "
                 "figure will not stand on the ground or fit the hit boxes; feet and centre are "
                 "not checked",
                 header.Width, header.Height, game::characterCanvasSize,
                 game::characterCanvasSize)});
        return;
    }
    const std::vector<bool> standing = standingFrames(file, character);
    Grouped grouped;
    for (int frame : report.framesLookedAt) {
        auto picture = file.GetFrameImage(frame);
        if (!picture) {
            continue;  // the frames looked at all exist
        }
        const Figure figure = measure(*picture);
        if (figure.empty) {
            add(grouped, "empty-frame", 0, frame, "nothing is drawn: the character vanishes");
            continue;
        }
        if (figure.bottom != game::feetRow) {
            add(grouped, "feet-row", figure.bottom, frame, feetMessage(figure.bottom));
        }
        const double offset = figure.centreLine - game::centreColumn;
        if (standing[frame] && std::abs(offset) > maxCentreOffset) {
            const int rounded = static_cast<int>(std::lround(offset));
            add(grouped, "off-centre", rounded, frame, centreMessage(rounded));
        }
    }
    for (auto& [key, finding] : grouped) {
        report.findings.push_back(std::move(finding));
    }
}

}  // namespace spriteinfo
