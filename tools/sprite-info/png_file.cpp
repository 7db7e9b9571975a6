/*
 * Encodes an RGBA picture as PNG bytes in memory with libpng's simplified API. A first call
 * measures the encoded size and a second call writes into a buffer of that size.
 */
#include "png_file.h"

#include <png.h>

#include "common/format.h"

namespace spriteinfo {
namespace {

tl::unexpected<quell::Error> failed(png_image& image) {
    // The message is copied out before png_image_free, so the reason is kept after the image is
    // released.
    const std::string reason = image.message;
    png_image_free(&image);
    return quell::Fail(reason);
}

}  // namespace

quell::Result<std::vector<uint8_t>> EncodePng(const aseprite::Picture& picture) {
    // A picture with zero or negative width or height is refused before libpng is called, and the
    // message gives its size.
    if (picture.Width <= 0 || picture.Height <= 0) {
        return quell::Fail(
            quell::Format("a PNG of %dx%d pixels is not possible", picture.Width, picture.Height));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.Width);
    image.height = static_cast<png_uint_32>(picture.Height);
    image.format = PNG_FORMAT_RGBA;  // 8-bit sRGB, alpha not premultiplied
    // The first call only measures; the second fills a buffer of that size.
    png_alloc_size_t size = 0;
    // A row stride of 0 means the rows are packed, four bytes per pixel; no colormap is passed.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, picture.Pixels.data(), 0, nullptr) ==
        0) {
        return failed(image);
    }
    std::vector<uint8_t> bytes(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.Pixels.data(), 0,
                                  nullptr) == 0) {
        return failed(image);
    }
    // The second call sets size to the bytes actually written, and the buffer is trimmed to match.
    bytes.resize(size);
    return bytes;
}

}  // namespace spriteinfo
