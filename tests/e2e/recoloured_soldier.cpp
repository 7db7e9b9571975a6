// recoloured_soldier OUT.aseprite ORDER: the game's soldier as the asset generator draws him, with
// the colour channels of every pixel reordered (ORDER is a permutation of "rgb": "gbr" makes his
// red tunic blue), written as the generator writes the game's own file. For the live reload test,
// which needs art that differs from the game's in a way a screenshot shows.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "file_output.h"
#include "soldier.h"
#include "sprite_file.h"

namespace {

assetgen::Rgba reordered(assetgen::Rgba pixel, std::string_view order) {
    const std::array<uint8_t, 3> channels = {pixel.r, pixel.g, pixel.b};
    auto channel = [&](char name) { return channels[std::string_view("rgb").find(name)]; };
    return {channel(order[0]), channel(order[1]), channel(order[2]), pixel.a};
}

bool isChannelOrder(std::string_view order) {
    std::string sorted(order);
    std::sort(sorted.begin(), sorted.end());
    return sorted == "bgr";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || !isChannelOrder(argv[2])) {
        std::fprintf(stderr,
                     "usage: recoloured_soldier OUT.aseprite ORDER (a permutation of rgb)\n");
        return 2;
    }
    auto animations = assetgen::SoldierAnimations();
    for (assetgen::Animation& animation : animations) {
        for (assetgen::Canvas& frame : animation.frames) {
            for (assetgen::Rgba& pixel : frame.pixels) {
                pixel = reordered(pixel, argv[2]);
            }
        }
    }
    if (auto written = assetgen::WriteFileBytes(assetgen::SpriteFileBytes(animations), argv[1]);
        !written) {
        std::fprintf(stderr, "recoloured_soldier: %s\n", written.error().Text().c_str());
        return 1;
    }
    return 0;
}
