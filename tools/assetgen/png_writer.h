// Writes canvases as PNG files through libpng: true-colour with alpha for previews and contact
// sheets, and indexed colour for the background, which decodes much faster at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"
#include "common/error.h"

namespace assetgen {

quell::Status WriteRgbaPng(const Canvas& canvas, const std::string& path);

// The same file as WriteRgbaPng writes, in memory, for containers such as icon files.
quell::Result<std::vector<uint8_t>> RgbaPngBytes(const Canvas& canvas);

// Fails when the canvas holds more than 256 distinct colours or any transparency.
quell::Status WriteIndexedPng(const Canvas& canvas, const std::string& path);

}  // namespace assetgen
