// The game's icon: the soldier as he stands at the start, cropped to his figure and scaled
// nearest-neighbour, so that every size shows the same crisp pixels as the game. The desktop's
// icons, the Windows program's icon and the web page's favicon are all this picture.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "canvas.h"
#include "common/error.h"

namespace assetgen {

// The sizes desktops and Windows ask for, in pixels.
inline constexpr std::array<int, 6> IconSizes{16, 32, 48, 64, 128, 256};

// For each of IconSizes, a square picture of the soldier, centred, on a transparent ground.
std::vector<Canvas> Icons();

// A Windows .ico file holding each picture as a PNG; every picture is square, 1 to 256 pixels.
quell::Result<std::vector<uint8_t>> IconFileBytes(std::span<const Canvas> pictures);

// quellbrook-SIZE.png for every size and quellbrook.ico holding them all.
quell::Status WriteIcons(const std::string& directory);

}  // namespace assetgen
