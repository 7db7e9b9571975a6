/*
 * Turns character maps into pixels: a Legend maps each map character to a colour, Darkened derives
 * a legend one shade down its ramps, and Paint lays a map's rows onto a canvas through a legend.
 */
#include "pixel_map.h"

#include <algorithm>

#include "palette.h"

namespace assetgen {

Rgba Legend::Lookup(char symbol) const {
    // '.' and ' ' give a default Rgba; unknown symbols paint Missing so they stand out, and a
    // duplicate key resolves to its first entry.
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

Legend Legend::Darkened(std::initializer_list<std::initializer_list<Rgba>> ramps) const {
    Legend out = *this;
    for (auto& entry : out.entries) {
        for (const std::initializer_list<Rgba>& ramp : ramps) {
            const auto* shade = std::find(ramp.begin(), ramp.end(), entry.second);
            // A colour at a ramp's last place stays as it is, so OrcLight becomes OrcMid while
            // OrcDark is kept.
            if (shade != ramp.end() && shade + 1 != ramp.end()) {
                entry.second = *(shade + 1);
                break;
            }
        }
    }
    return out;
}

Canvas Paint(PixelMap map, const Legend& legend) {
    // The canvas is as wide as the longest row; pixels past a shorter row's end are never Set.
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
