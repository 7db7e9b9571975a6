// What the editor shows and the game does not: the game copies compressed cels onto the canvas
// in stored order, each pixel in place of what lies under it, and reads nothing else, so layer
// visibility, blend modes, layer and group opacity, groups, z-indices, the palette and every other
// cel type play no part.
#include <algorithm>
#include <map>
#include <utility>

#include "check_rules.h"
#include "chunk_info.h"
#include "common/format.h"
#include "counted.h"
#include "layer_cover.h"

namespace spriteinfo {
namespace {

// Maps a layer's stored blend mode number to the editor's name for it, by its place in the table;
// a number past the table's end gives "unknown" instead of reading beyond it.
const char* blendModeName(uint16_t mode) {
    static const char* const names[] = {"normal",     "multiply",   "screen",      "overlay",
                                        "darken",     "lighten",    "color dodge", "color burn",
                                        "hard light", "soft light", "difference",  "exclusion",
                                        "hue",        "saturation", "color",       "luminosity",
                                        "addition",   "subtract",   "divide"};
    return mode < std::size(names) ? names[mode] : "unknown";
}

// Findings gathered frame by frame, one per kind and layer, in the order first met.
class FrameFindings {
  public:
    // The first call for a kind and layer pair creates the finding with that message; later calls
    // for the pair only add their frame, and their message is dropped. A frame is appended only
    // when it differs from the last one, so two cels on one layer in frame 5 and one in frame 7
    // give frames {5, 7}, provided calls arrive in frame order.
    void Add(const std::string& kind, int layer, int frame, std::string message) {
        // try_emplace stores findings_.size() only when the key is new, which is the index the
        // finding gets on the next line; for a known key, `at` points at the stored index instead.
        auto [at, isNew] = index_.try_emplace({kind, layer}, findings_.size());
        if (isNew) {
            findings_.push_back({layer, {.kind = kind, .message = std::move(message)}});
        }
        std::vector<int>& frames = findings_[at->second].second.frames;
        if (frames.empty() || frames.back() != frame) {
            frames.push_back(frame);
        }
    }
    // Layer names are looked up only here, and findings leave in the order their kind and layer
    // were first met, not in the map's sorted order. Clearing means a second call adds nothing.
    void MoveInto(const SpriteLayers& sprite, std::vector<Finding>& out) {
        for (auto& [layer, finding] : findings_) {
            finding.layer = LayerName(sprite, layer);
            out.push_back(std::move(finding));
        }
        findings_.clear();
    }

  private:
    // Keyed by kind and layer index, it holds each finding's position in findings_. findings_
    // keeps the layer index beside the finding so MoveInto can name the layer.
    std::map<std::pair<std::string, int>, size_t> index_;
    std::vector<std::pair<int, Finding>> findings_;
};

// The kind doubles as part of FrameFindings' key, so all raw cels of one layer, say, merge into
// one finding across frames.
const char* celTypeKind(uint16_t type) {
    switch (type) {
        case CelTypeRaw:
            return "raw-cel";
        case CelTypeLinked:
            return "linked-cel";
        case CelTypeTilemap:
            return "tilemap-cel";
        default:
            return "unknown-cel";
    }
}

// The message depends only on the cel type. Because FrameFindings keeps the first message, the
// default case shows the type of the first such cel met for that layer.
std::string celTypeMessage(const CelHeader& cel) {
    switch (cel.type) {
        case CelTypeRaw:
            return "uncompressed cels, which the game does not draw: nothing of this layer shows; "
                   "save the file again with a current editor";
        case CelTypeLinked:
            return "linked cels, which the game draws empty: nothing of this layer shows; unlink "
                   "them in the editor";
        case CelTypeTilemap:
            return "tilemap cels, which the game draws empty: nothing of this layer shows; "
                   "convert the tilemap layer to a normal layer";
        default:
            return quell::Format("cels of type %u, which the game draws empty", cel.type);
    }
}

// Walks up the parent chain from layer and stops at a negative parent or an index outside the
// layer list. For example, layer 4 with parent 2, whose parent is -1: an ancestor of 2 matches on
// the second step, and an ancestor of 7 runs out and gives false.
bool isAncestorOrSelf(const SpriteLayers& sprite, int ancestor, int layer) {
    for (int at = layer; at >= 0 && at < static_cast<int>(sprite.layers.size());
         at = sprite.layers[at].parent) {
        if (at == ancestor) {
            return true;
        }
    }
    return false;
}

// What the editor does with the layer itself that the game leaves out; empty when nothing.
std::vector<std::pair<std::string, std::string>> layerDifferences(const SpriteLayers& sprite,
                                                                  int index, uint32_t headerFlags) {
    const Layer& layer = sprite.layers[index];
    const bool group = layer.type == LayerTypeGroup;
    const char* what = group ? "group" : "layer";
    const char* drawn = group ? "the game draws the layers in it" : "the game draws it";
    std::vector<std::pair<std::string, std::string>> differences;
    // A layer whose parent already counts as hidden is not reported on its own. The parent's
    // finding covers those frames, because layerFindings counts cels of the layers inside it too.
    const bool parentHidden = layer.parent >= 0 && HiddenInEditor(sprite, layer.parent);
    if ((layer.flags & LayerFlagVisible) == 0 && !parentHidden) {
        differences.emplace_back("hidden-layer",
                                 quell::Format("%s hidden in the editor, but %s", what, drawn));
    }
    if ((layer.flags & LayerFlagReference) != 0) {
        differences.emplace_back(
            "reference-layer",
            quell::Format("reference layer, left out of the editor's exports, but %s", drawn));
    }
    // The game mixes nothing: it copies each cel's pixels in place of what lies under them.
    const char* copied = group ? "the game copies the cels of its layers"
                               : "the game copies its cels";
    if (layer.blendMode != BlendModeNormal) {
        differences.emplace_back(
            "blend-mode",
            quell::Format("%s blend mode %s is ignored: %s unmixed, their pixels in place of "
                          "what lies under them",
                          what, blendModeName(layer.blendMode), copied));
    }
    // Opacity counts only when the header flag for this kind of layer is set; without the flag the
    // stored opacity is not reported, whatever its value.
    const uint32_t opacityFlag = group ? HeaderFlagGroupOpacity : HeaderFlagLayerOpacity;
    if (layer.opacity != 255 && (headerFlags & opacityFlag) != 0) {
        differences.emplace_back(
            "layer-opacity",
            quell::Format("%s opacity %u%% is ignored: %s at full opacity, their pixels in place "
                          "of what lies under them",
                          what, (layer.opacity * 100 + 127) / 255, copied));
    }
    return differences;
}

// Every difference of a layer becomes its own finding, and they all share that layer's frame list.
// A layer with differences but no drawn cel in the frames looked at yields nothing.
std::vector<Finding> layerFindings(const SpriteLayers& sprite, const std::vector<CelHeader>& drawn,
                                   uint32_t headerFlags) {
    std::vector<Finding> findings;
    for (int index = 0; index < static_cast<int>(sprite.layers.size()); ++index) {
        const auto differences = layerDifferences(sprite, index, headerFlags);
        if (differences.empty()) {
            continue;
        }
        // Only frames where the game draws something of the layer show the difference.
        std::vector<int> frames;
        // drawn holds only compressed cels of frames looked at, so a hidden layer whose cels are
        // all linked gets the linked-cel finding but no hidden-layer one. The check against the
        // last frame removes duplicates only because drawn is in frame order.
        for (const CelHeader& cel : drawn) {
            if (isAncestorOrSelf(sprite, index, cel.layer) &&
                (frames.empty() || frames.back() != cel.frame)) {
                frames.push_back(cel.frame);
            }
        }
        if (frames.empty()) {
            continue;
        }
        for (const auto& [kind, message] : differences) {
            findings.push_back({.kind = kind,
                                .frames = frames,
                                .layer = sprite.layers[index].name,
                                .message = message});
        }
    }
    return findings;
}

// Pixels the editor shows that the game loses, summed by pair of layers over the frames looked at.
std::vector<Finding> coverFindings(const aseprite::File& file, const SpriteLayers& sprite,
                                   const std::vector<int>& frames) {
    // Pairs are kept in the order first met and found by linear search, keyed by upper and lower
    // layer alone.
    std::vector<std::pair<LayerCover, Finding>> pairs;
    for (int frame : frames) {
        for (const LayerCover& cover : CoveredPixels(file, sprite, frame)) {
            auto pair = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) {
                return p.first.upper == cover.upper && p.first.lower == cover.lower;
            });
            if (pair == pairs.end()) {
                pairs.push_back({{.upper = cover.upper, .lower = cover.lower}, {}});
                pair = pairs.end() - 1;
            }
            pair->first.pixels += cover.pixels;
            // frames and pixelsPerFrame grow together, so pixelsPerFrame keeps one count per frame
            // as Finding requires; frames ascend because the outer loop follows framesLookedAt.
            pair->second.frames.push_back(frame);
            pair->second.pixelsPerFrame.push_back(cover.pixels);
        }
    }
    std::vector<Finding> findings;
    for (auto& [cover, finding] : pairs) {
        const std::string upper = Quoted(LayerName(sprite, cover.upper));
        const std::string lower = Quoted(LayerName(sprite, cover.lower));
        finding.kind = "covers-lower-layer";
        finding.layer = LayerName(sprite, cover.upper);
        finding.lowerLayer = LayerName(sprite, cover.lower);
        // The verb follows the summed count: 1 pixel takes "is", and any other total takes "are".
        finding.message = quell::Format(
            "%s of %s that the editor shows %s lost or changed: the game copies the cels of %s "
            "over it, each pixel in place of what lies under it, transparent and translucent ones "
            "too; merge the two layers in the editor (or flatten them on export), or trim the cels "
            "of %s to their visible pixels",
            Counted(cover.pixels, "pixel").c_str(), lower.c_str(), cover.pixels == 1 ? "is" : "are",
            upper.c_str(), upper.c_str());
        findings.push_back(std::move(finding));
    }
    return findings;
}

// Only reached for depths other than 32 and 16. Depth 8 gets its own kind and advice; any other
// depth, such as 24, gets the generic colour-depth message.
Finding colourDepthFinding(uint16_t depth) {
    if (depth == 8) {
        return {.kind = "indexed-colour",
                .message =
                    "indexed colour: the game draws palette indices as grey levels and the "
                    "transparent colour as opaque; change the sprite's colour mode to RGB"};
    }
    return {
        .kind = "colour-depth",
        .message = quell::Format("colour depth %u, which the game draws fully transparent", depth)};
}

}  // namespace

// Findings come out in this order: colour depth, cel types and z-index per layer, covered layers,
// layer differences, then malformed chunks.
void CheckDrawing(const aseprite::File& file, const SpriteLayers& sprite, CheckReport& report) {
    const uint16_t depth = file.Header.ColorDepth;
    if (depth != 32 && depth != 16) {
        report.findings.push_back(colourDepthFinding(depth));
    }
    const std::vector<int>& frames = report.framesLookedAt;
    FrameFindings perFrame;
    std::vector<CelHeader> drawn;  // the cels the game draws, in frame order
    for (const CelHeader& cel : sprite.cels) {
        // Cels of frames not looked at are skipped entirely; the binary search needs
        // framesLookedAt in ascending order.
        if (!std::binary_search(frames.begin(), frames.end(), cel.frame)) {
            continue;
        }
        // A cel of any other type is reported and left out of drawn, so the layer findings count
        // only frames where the game really draws the layer.
        if (cel.type != CelTypeCompressed) {
            perFrame.Add(celTypeKind(cel.type), cel.layer, cel.frame, celTypeMessage(cel));
        } else {
            drawn.push_back(cel);
        }
        // The z-index is checked on every cel looked at, whatever its type, so one cel can give
        // two findings.
        if (cel.zIndex != 0) {
            perFrame.Add("z-index", cel.layer, cel.frame,
                         "cels with a z-index, which the game ignores: it stacks cels in layer "
                         "order");
        }
    }
    perFrame.MoveInto(sprite, report.findings);
    for (Finding& finding : coverFindings(file, sprite, frames)) {
        report.findings.push_back(std::move(finding));
    }
    for (Finding& finding : layerFindings(sprite, drawn, file.Header.Flags)) {
        report.findings.push_back(std::move(finding));
    }
    // The count comes with the layers read from the file; the finding is added only when at least
    // one chunk was too short.
    if (sprite.malformedChunks > 0) {
        report.findings.push_back(
            {.kind = "malformed-chunk",
             .message = Counted(sprite.malformedChunks, "layer or cel chunk") +
                        " too short to read; the game leaves such cels out"});
    }
}

}  // namespace spriteinfo
