#include "sprite_layers.h"

#include <span>

namespace spriteinfo {
namespace {

// Reads little-endian fields in order; once a read runs past the end, every later read gives 0
// and `complete` stays false, so a short chunk is noticed once, at the end.
class FieldReader {
  public:
    explicit FieldReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint8_t U8() { return static_cast<uint8_t>(take(1)); }
    uint16_t U16() { return static_cast<uint16_t>(take(2)); }
    int16_t I16() { return static_cast<int16_t>(take(2)); }
    void Skip(size_t count) { take(count); }
    std::string Text() {
        const size_t length = U16();
        if (!fits(length)) {
            return {};
        }
        std::string text(bytes_.begin() + at_, bytes_.begin() + at_ + length);
        at_ += length;
        return text;
    }
    bool Complete() const { return complete_; }

  private:
    bool fits(size_t count) {
        complete_ = complete_ && count <= bytes_.size() - at_;
        return complete_;
    }
    uint32_t take(size_t count) {
        if (!fits(count)) {
            return 0;
        }
        uint32_t value = 0;
        for (size_t i = 0; i < count && i < 4; ++i) {
            value |= uint32_t{bytes_[at_ + i]} << (8 * i);
        }
        at_ += count;
        return value;
    }

    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    bool complete_ = true;
};

bool readLayer(const aseprite::Chunk& chunk, std::vector<Layer>& layers) {
    FieldReader in(chunk.Data);
    Layer layer;
    layer.flags = in.U16();
    layer.type = in.U16();
    layer.childLevel = in.U16();
    in.Skip(4);  // default width and height, unused by the editor
    layer.blendMode = in.U16();
    layer.opacity = in.U8();
    in.Skip(3);
    layer.name = in.Text();
    // The group holding a layer is the nearest layer before it one level up.
    for (int i = static_cast<int>(layers.size()) - 1; layer.childLevel > 0 && i >= 0; --i) {
        if (layers[i].childLevel + 1 == layer.childLevel) {
            layer.parent = i;
            break;
        }
    }
    // Kept even when cut short, so that the layers after it keep their indices.
    layers.push_back(std::move(layer));
    return in.Complete();
}

bool readCel(const aseprite::Chunk& chunk, int frame, std::vector<CelHeader>& cels) {
    FieldReader in(chunk.Data);
    CelHeader cel{.frame = frame};
    cel.layer = in.U16();
    in.Skip(5);  // x, y, opacity
    cel.type = in.U16();
    cel.zIndex = in.I16();
    in.Skip(5);
    if (cel.type == CelTypeLinked) {
        cel.linkedFrame = in.U16();
    }
    if (!in.Complete()) {
        return false;
    }
    cels.push_back(cel);
    return true;
}

}  // namespace

SpriteLayers ReadLayers(const aseprite::File& file) {
    SpriteLayers sprite;
    for (size_t frame = 0; frame < file.Frames.size(); ++frame) {
        for (const aseprite::Chunk& chunk : file.Frames[frame].Chunks) {
            bool read = true;
            if (chunk.Type == aseprite::ChunkTypeLayer) {
                read = readLayer(chunk, sprite.layers);
            } else if (chunk.Type == aseprite::ChunkTypeCel) {
                read = readCel(chunk, static_cast<int>(frame), sprite.cels);
            }
            sprite.malformedChunks += read ? 0 : 1;
        }
    }
    return sprite;
}

bool HiddenInEditor(const SpriteLayers& sprite, int layer) {
    // A parent always comes before its child, so the walk up ends.
    for (int at = layer; at >= 0 && at < static_cast<int>(sprite.layers.size());
         at = sprite.layers[at].parent) {
        if ((sprite.layers[at].flags & LayerFlagVisible) == 0) {
            return true;
        }
    }
    return false;
}

bool ShownInEditor(const SpriteLayers& sprite, int layer) {
    for (int at = layer; at >= 0 && at < static_cast<int>(sprite.layers.size());
         at = sprite.layers[at].parent) {
        if ((sprite.layers[at].flags & LayerFlagVisible) == 0 ||
            (sprite.layers[at].flags & LayerFlagReference) != 0) {
            return false;
        }
    }
    return true;
}

uint8_t EditorOpacity(const SpriteLayers& sprite, int layer, uint32_t headerFlags) {
    int opacity = 255;
    for (int at = layer; at >= 0 && at < static_cast<int>(sprite.layers.size());
         at = sprite.layers[at].parent) {
        const bool group = sprite.layers[at].type == LayerTypeGroup;
        if ((headerFlags & (group ? HeaderFlagGroupOpacity : HeaderFlagLayerOpacity)) != 0) {
            opacity = (opacity * sprite.layers[at].opacity + 127) / 255;
        }
    }
    return static_cast<uint8_t>(opacity);
}

bool BlendedInEditor(const SpriteLayers& sprite, int layer) {
    for (int at = layer; at >= 0 && at < static_cast<int>(sprite.layers.size());
         at = sprite.layers[at].parent) {
        if (sprite.layers[at].blendMode != BlendModeNormal) {
            return true;
        }
    }
    return false;
}

std::string LayerName(const SpriteLayers& sprite, int layer) {
    if (layer < 0 || layer >= static_cast<int>(sprite.layers.size())) {
        // Appended rather than prepended: g++ 12 at -O3 warns (-Wrestrict) on "#" + a temporary.
        return std::string("#").append(std::to_string(layer));
    }
    return sprite.layers[layer].name;
}

}  // namespace spriteinfo
