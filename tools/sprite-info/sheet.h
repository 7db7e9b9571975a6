// A sheet of every frame of a sprite file in one picture: one row per tag in tag order, then a row
// of the frames no tag covers. Each row is labelled with the tag's name and stored frame range
// ("Walk 6-13") in the game's 7 x 13 font; frames sit on a light checkerboard, a thin line apart,
// enlarged by a whole factor.
#pragma once

#include <string>
#include <vector>

#include "aseprite/aseprite.h"
#include "common/error.h"

namespace spriteinfo {

struct SheetRow {
    std::string label;
    std::vector<int> frames;  // shown left to right
};

// Frames outside the file are left out of a tag's row; a tag whose range runs backwards shows none.
std::vector<SheetRow> SheetRows(const aseprite::File& file);

// The enlargement that makes a sprite of this size comfortable to look at: 4x for small sprites
// down to 1x for large ones.
int AutoSheetScale(int spriteWidth, int spriteHeight);

// `scale` 0 chooses AutoSheetScale. Fails for a file without frames and for a sheet too large.
quell::Result<aseprite::Picture> Sheet(const aseprite::File& file, int scale);

}  // namespace spriteinfo
