#include "pixel_map.h"

#include <algorithm>

#include "palette.h"

namespace assetgen {

Rgba Legend::Lookup(char symbol) const {
    if (symbol == '.' || symbol == ' ') {
        return {};
    }
    for (const auto& [key, colour] : entries) {
        if (key == symbol) {
            return colour;
        }
    }
    return palette::Missing;
}

Legend Legend::Recoloured(std::initializer_list<std::pair<Rgba, Rgba>> swap) const {
    Legend out = *this;
    for (auto& entry : out.entries) {
        for (const auto& [from, to] : swap) {
            if (entry.second == from) {
                entry.second = to;
                break;
            }
        }
    }
    return out;
}

Canvas Paint(PixelMap map, const Legend& legend) {
    size_t width = 0;
    for (std::string_view row : map) {
        width = std::max(width, row.size());
    }
    Canvas canvas(static_cast<int>(width), static_cast<int>(map.size()));
    for (size_t y = 0; y < map.size(); ++y) {
        for (size_t x = 0; x < map[y].size(); ++x) {
            canvas.Set(static_cast<int>(x), static_cast<int>(y), legend.Lookup(map[y][x]));
        }
    }
    return canvas;
}

}  // namespace assetgen
