// The layers of a sprite file and the cel headers of each frame, read from the layer (0x2004) and
// cel (0x2005) chunks as the editor writes them. The game reads neither layers nor cel types; the
// check compares what the editor shows with what the game draws. Pixels are not decoded here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "aseprite/aseprite.h"

namespace spriteinfo {

enum LayerType : uint16_t { LayerTypeImage = 0, LayerTypeGroup = 1, LayerTypeTilemap = 2 };

inline constexpr uint16_t LayerFlagVisible = 1;
inline constexpr uint16_t LayerFlagBackground = 8;
inline constexpr uint16_t LayerFlagReference = 64;
inline constexpr uint16_t BlendModeNormal = 0;

// Header flags that say whether the editor applies layer opacity.
inline constexpr uint32_t HeaderFlagLayerOpacity = 1;
inline constexpr uint32_t HeaderFlagGroupOpacity = 2;

struct Layer {
    std::string name;  // the stored bytes
    uint16_t flags = 0;
    uint16_t type = LayerTypeImage;
    uint16_t childLevel = 0;
    uint16_t blendMode = BlendModeNormal;
    uint8_t opacity = 255;
    int parent = -1;  // the group holding it, by layer index; -1 at the top
};

enum CelType : uint16_t {
    CelTypeRaw = 0,
    CelTypeLinked = 1,
    CelTypeCompressed = 2,
    CelTypeTilemap = 3,
};

struct CelHeader {
    int frame = 0;
    uint16_t layer = 0;
    uint16_t type = CelTypeCompressed;
    int16_t zIndex = 0;
    uint16_t linkedFrame = 0;  // linked cels only
};

struct SpriteLayers {
    std::vector<Layer> layers;  // in file order, which is the layer index
    std::vector<CelHeader> cels;
    int malformedChunks = 0;  // layer or cel chunks too short to read
};

SpriteLayers ReadLayers(const aseprite::File& file);

// Whether the editor hides the layer: it or a group around it has its eye closed.
bool HiddenInEditor(const SpriteLayers& sprite, int layer);

// Whether the editor shows the layer's pixels in its picture and exports: neither it nor a group
// around it is hidden or a reference layer. A cel of a layer with no layer chunk counts as shown.
bool ShownInEditor(const SpriteLayers& sprite, int layer);

// The opacity the editor draws the layer's cels at: its own, where the header says layer opacity
// is valid, times that of each group around it, where group opacity is.
uint8_t EditorOpacity(const SpriteLayers& sprite, int layer, uint32_t headerFlags);

// Whether the editor mixes the layer's pixels with those below by a blend mode other than normal,
// its own or a group's around it.
bool BlendedInEditor(const SpriteLayers& sprite, int layer);

// The layer's name for people, or "#N" for a cel whose layer index has no layer chunk.
std::string LayerName(const SpriteLayers& sprite, int layer);

}  // namespace spriteinfo
