#include "png_file.h"

#include <png.h>

#include "common/format.h"

namespace spriteinfo {

quell::Status WritePng(const aseprite::Picture& picture, const std::string& path) {
    if (picture.Width <= 0 || picture.Height <= 0) {
        return quell::Fail(quell::Format("cannot write %s: a PNG of %dx%d pixels is not possible",
                                         path.c_str(), picture.Width, picture.Height));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.Width);
    image.height = static_cast<png_uint_32>(picture.Height);
    image.format = PNG_FORMAT_RGBA;  // 8-bit sRGB, alpha not premultiplied
    if (png_image_write_to_file(&image, path.c_str(), 0, picture.Pixels.data(), 0, nullptr) == 0) {
        const std::string reason = image.message;
        png_image_free(&image);
        return quell::Fail(quell::Format("cannot write %s: %s", path.c_str(), reason.c_str()));
    }
    return {};
}

}  // namespace spriteinfo
