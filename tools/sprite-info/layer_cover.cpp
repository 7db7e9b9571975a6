/*
 * For one frame, counts the pixels where the game's picture differs from the editor's because a
 * later cel covers an earlier one, and groups them by pair of layers. A cheap pass over cel
 * headers first turns away frames whose cel rectangles never meet. Otherwise FrameCover decodes
 * the cels, takes the game's composed frame and the editor's, and visits every pixel in the union
 * of the cel areas. Each pixel that differs is put down to the topmost cel that writes it and the
 * highest cel under that one which the editor shows.
 */
#include "layer_cover.h"

#include <algorithm>
#include <cstring>

#include "aseprite/internal.h"
#include "editor_frame.h"
#include "frame_cels.h"

namespace spriteinfo {
namespace {

// Whether two of the frame's cels can overlap at all, from their headers alone: most frames of a
// character hold one cel, and need not be decoded.
bool celsMayOverlap(const aseprite::File& file, int frame) {
    // Each new rectangle is tested against every earlier one. Cel chunks whose header cannot be
    // read are skipped, so they never make an overlap.
    std::vector<aseprite::DrawnArea> rectangles;
    for (const aseprite::Chunk& chunk : file.Frames[frame].Chunks) {
        if (chunk.Type != aseprite::ChunkTypeCel) {
            continue;
        }
        if (auto cel = aseprite::readCelHeader(chunk.Data)) {
            const aseprite::DrawnArea rectangle{.X = cel->Fields.X,
                                                .Y = cel->Fields.Y,
                                                .Width = cel->Fields.Width,
                                                .Height = cel->Fields.Height};
            for (const aseprite::DrawnArea& earlier : rectangles) {
                if (aseprite::overlap(earlier, rectangle)) {
                    return true;
                }
            }
            rectangles.push_back(rectangle);
        }
    }
    return false;
}

bool samePixel(const uint8_t* a, const uint8_t* b) {
    // Fully transparent pixels look alike whatever colour they keep.
    return (a[3] == 0 && b[3] == 0) || std::memcmp(a, b, 4) == 0;
}

// The union of the cel areas bounds the pixel walk, since no cel writes outside it.
aseprite::DrawnArea areaOfAll(const std::vector<FrameCel>& cels) {
    aseprite::DrawnArea all;
    for (const FrameCel& cel : cels) {
        all = aseprite::unite(all, cel.area);
    }
    return all;
}

class FrameCover {
  public:
    FrameCover(const aseprite::File& file, const SpriteLayers& sprite, int frame)
        : cels_(DecodeFrameCels(file, frame)) {
        for (const FrameCel& cel : cels_) {
            looks_.push_back(EditorLayerOf(file, sprite, cel.layer));
        }
        // With fewer than two cels nothing can cover anything, so neither composition is made and
        // Count returns an empty list.
        if (cels_.size() >= 2) {
            game_ = *file.GetFrameImage(frame);
            editor_ = EditorFrame(file, sprite, cels_);
        }
    }

    std::vector<LayerCover> Count() {
        if (cels_.size() < 2) {
            return {};
        }
        const aseprite::DrawnArea all = areaOfAll(cels_);
        // The walk goes row by row from the top, so covers_ gets its pairs in the order they are
        // first met.
        for (int y = all.Y; y < all.Y + all.Height; ++y) {
            for (int x = all.X; x < all.X + all.Width; ++x) {
                countPixel(x, y);
            }
        }
        return covers_;
    }

  private:
    // The last cel at or before `before` that writes (x, y), or -1.
    int celWriting(int x, int y, int before) const {
        // Searching down from `before` finds the topmost writer at or under that index in stored
        // order, which is the order the game draws in.
        for (int at = before; at >= 0; --at) {
            if (cels_[at].Writes(x, y)) {
                return at;
            }
        }
        return -1;
    }

    // The last cel before `upper` whose pixel at (x, y) the editor shows, or -1.
    int celShownUnder(int x, int y, int upper) const {
        // Each step resumes just under the previous writer. A writer is passed over when its layer
        // is hidden, its opacity is zero, or the editor gives its pixel zero alpha.
        for (int at = celWriting(x, y, upper - 1); at >= 0; at = celWriting(x, y, at - 1)) {
            const EditorLayer& look = looks_[at];
            if (look.shown && look.opacity > 0 && EditorAlpha(look, cels_[at].At(x, y)) > 0) {
                return at;
            }
        }
        return -1;
    }

    void countPixel(int x, int y) {
        // The game copies each cel over the earlier ones, so the last cel that writes the pixel
        // decides it in the game's picture.
        const int upper = celWriting(x, y, static_cast<int>(cels_.size()) - 1);
        // A pixel whose top cel belongs to a layer the editor does not show is never counted.
        if (upper < 0 || !looks_[upper].shown) {
            return;
        }
        // Offset of (x, y) in both RGBA pictures, using the game picture's width. For width 32,
        // pixel (3, 2) is at (2*32+3)*4 = 268.
        const size_t at = (size_t(y) * game_.Width + x) * 4;
        // A visible pixel that the editor would mix is counted even when both compositions agree,
        // because the game copies it instead.
        const bool mixed =
            looks_[upper].blended && EditorAlpha(looks_[upper], cels_[upper].At(x, y)) > 0;
        if (!mixed && samePixel(&game_.Pixels[at], &editor_.Pixels[at])) {
            return;
        }
        const int lower = celShownUnder(x, y, upper);
        // Nothing is counted when no shown cel lies under the top one, or when both cels share a
        // layer.
        if (lower < 0 || cels_[lower].layer == cels_[upper].layer) {
            return;
        }
        add(cels_[upper].layer, cels_[lower].layer);
    }

    // The linear search keeps pairs in the order first met. A new pair starts at zero pixels and
    // then takes this one.
    void add(int upper, int lower) {
        auto pair = std::find_if(covers_.begin(), covers_.end(), [&](const LayerCover& c) {
            return c.upper == upper && c.lower == lower;
        });
        if (pair == covers_.end()) {
            covers_.push_back({.upper = upper, .lower = lower});
            pair = covers_.end() - 1;
        }
        ++pair->pixels;
    }

    std::vector<FrameCel> cels_;
    std::vector<EditorLayer> looks_;
    aseprite::Picture game_;
    aseprite::Picture editor_;
    std::vector<LayerCover> covers_;
};

}  // namespace

// The header pass runs first, so a frame whose cel rectangles never overlap is never decoded.
std::vector<LayerCover> CoveredPixels(const aseprite::File& file, const SpriteLayers& sprite,
                                      int frame) {
    if (!celsMayOverlap(file, frame)) {
        return {};
    }
    return FrameCover(file, sprite, frame).Count();
}

}  // namespace spriteinfo
