// Pictures written as text, the form in which the characters are drawn: one string per row and
// one character per pixel, looked up in a legend; '.' and ' ' are transparent.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "canvas.h"

namespace assetgen {

using PixelMap = std::span<const std::string_view>;

struct Legend {
    std::vector<std::pair<char, Rgba>> entries;

    Legend(std::initializer_list<std::pair<char, Rgba>> list) : entries(list) {}
    // Unknown characters give palette::Missing, which the asset tests look for.
    Rgba Lookup(char symbol) const;
    // The same legend with each colour replaced as `swap` says (pairs of old, new colour).
    Legend Recoloured(std::initializer_list<std::pair<Rgba, Rgba>> swap) const;
};

// The map painted as a canvas as wide as its longest row.
Canvas Paint(PixelMap map, const Legend& legend);

}  // namespace assetgen
