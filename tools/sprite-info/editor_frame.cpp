/*
 * Composes a frame the way the editor shows it. editorOrder puts the cels in stacking order, and
 * EditorLayerOf gathers each cel layer's visibility, opacity and transparent index. Every pixel a
 * cel writes is then mixed into the canvas by blendNormal, at the pixel's alpha scaled by the
 * layer's opacity. The canvas starts fully transparent, so a pixel that no cel writes stays all
 * zero.
 */
#include "editor_frame.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace spriteinfo {
namespace {

// The product of two 0..255 values rescaled to 0..255 and rounded: times(128, 128) = (16384 + 127)
// / 255 = 64.
uint8_t times(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

// Source over destination, both with straight alpha: the colour is the mean of the two weighted
// by how much of each shows.
void blendNormal(uint8_t* destination, const uint8_t* source, uint8_t sourceAlpha) {
    // A fully transparent source leaves the destination as it is.
    if (sourceAlpha == 0) {
        return;
    }
    const uint8_t below = destination[3];
    // Over an empty pixel, or with an opaque source, the result is the source itself.
    if (below == 0 || sourceAlpha == 255) {
        std::copy(source, source + 3, destination);
        destination[3] = sourceAlpha;
        return;
    }
    // Combined coverage a + b − ab: below 128 and source 128 give 128 + 128 − 64 = 192. It is
    // never 0 here, because sourceAlpha is above 0.
    const int alpha = sourceAlpha + below - times(below, sourceAlpha);
    for (int channel = 0; channel < 3; ++channel) {
        // The source colour takes its share of the combined coverage. With 128/192, a destination
        // of 0 and a source of 255 give 170.
        const double mixed = destination[channel] + double(source[channel] - destination[channel]) *
                                                        sourceAlpha / alpha;
        destination[channel] = static_cast<uint8_t>(std::lround(mixed));
    }
    destination[3] = static_cast<uint8_t>(alpha);
}

// The editor stacks a frame's cels by layer index plus z-index; on a tie the lower z-index goes
// under.
std::vector<size_t> editorOrder(const std::vector<FrameCel>& cels) {
    std::vector<size_t> order(cels.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // The sort is stable, so cels that tie on both keys keep their chunk order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int stackA = cels[a].layer + cels[a].zIndex;
        const int stackB = cels[b].layer + cels[b].zIndex;
        // Example: layer 2 with z-index 0 and layer 1 with z-index 1 both stack at 2; the lower
        // z-index, layer 2, goes under.
        return stackA != stackB ? stackA < stackB : cels[a].zIndex < cels[b].zIndex;
    });
    return order;
}

}  // namespace

EditorLayer EditorLayerOf(const aseprite::File& file, const SpriteLayers& sprite, int layer) {
    EditorLayer look{.shown = ShownInEditor(sprite, layer),
                     .opacity = EditorOpacity(sprite, layer, file.Header.Flags),
                     .blended = BlendedInEditor(sprite, layer)};
    // A layer index outside the sprite's layers counts as not a background.
    const bool background = layer >= 0 && layer < static_cast<int>(sprite.layers.size()) &&
                            (sprite.layers[layer].flags & LayerFlagBackground) != 0;
    if (file.Header.ColorDepth == 8 && !background) {
        look.transparentIndex = file.Header.Transparent;
    }
    return look;
}

uint8_t EditorAlpha(const EditorLayer& layer, const uint8_t* pixel) {
    // The game draws an index as a grey level, so the red byte is the index.
    if (layer.transparentIndex && pixel[0] == *layer.transparentIndex) {
        return 0;
    }
    return pixel[3];
}

aseprite::Picture EditorFrame(const aseprite::File& file, const SpriteLayers& sprite,
                              const std::vector<FrameCel>& cels) {
    aseprite::Picture picture{.Width = file.Header.Width, .Height = file.Header.Height};
    // Converted to size_t before multiplying, so a large canvas does not overflow int.
    picture.Pixels.assign(size_t(picture.Width) * picture.Height * 4, 0);
    for (size_t index : editorOrder(cels)) {
        const FrameCel& cel = cels[index];
        const EditorLayer look = EditorLayerOf(file, sprite, cel.layer);
        if (!look.shown || look.opacity == 0) {
            continue;
        }
        for (int y = cel.area.Y; y < cel.area.Y + cel.area.Height; ++y) {
            for (int x = cel.area.X; x < cel.area.X + cel.area.Width; ++x) {
                // Skips pixels beyond the cel's decoded data.
                if (!cel.Writes(x, y)) {
                    continue;
                }
                const uint8_t* source = cel.At(x, y);
                uint8_t* destination =
                    picture.Pixels.data() + (size_t(y) * picture.Width + x) * 4;
                blendNormal(destination, source, times(EditorAlpha(look, source), look.opacity));
            }
        }
    }
    return picture;
}

}  // namespace spriteinfo
