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
    // The same legend one shade darker: each colour on one of the ramps (each from light to dark)
    // takes the next colour of its ramp; the darkest colours and those on no ramp stay.
    Legend Darkened(std::initializer_list<std::initializer_list<Rgba>> ramps) const;
};

// The map painted as a canvas as wide as its longest row.
Canvas Paint(PixelMap map, const Legend& legend);

}  // namespace assetgen
