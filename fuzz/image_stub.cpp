// A stand-in for the engine's drawable image in the fuzz build, which has no SDL: it keeps only
// the picture's size, enough for the image loader to hand back a result. Only what the loader
// calls is defined here. A picture whose bytes do not match its size is the loader's mistake and
// stops the fuzzer.
#include <cstdio>
#include <cstdlib>

#include "engine/image.h"

namespace engine {

namespace detail {
class Picture {
  public:
    int width = 0;
    int height = 0;
};
}  // namespace detail

std::unique_ptr<Image> Image::FromPicture(int width, int height, std::span<const uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        std::fprintf(stderr, "image of %dx%d made from %zu bytes\n", width, height, rgba.size());
        std::abort();
    }
    return std::make_unique<Image>(
        std::make_unique<detail::Picture>(detail::Picture{width, height}));
}

std::unique_ptr<Image> Image::FromPixels(int width, int height, std::vector<uint8_t>&& rgba) {
    return FromPicture(width, height, rgba);
}

Image::Image(std::unique_ptr<detail::Picture> picture) : picture_(std::move(picture)) {}
Image::~Image() = default;

}  // namespace engine
