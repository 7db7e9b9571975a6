#include "icons.h"

#include <algorithm>

#include "common/format.h"
#include "file_output.h"
#include "png_writer.h"
#include "soldier.h"

namespace assetgen {
namespace {

// The figure on a square of its larger side, centred, so that scaling keeps his proportions.
Canvas squareFigure() {
    const Canvas frame = SoldierAnimations().front().frames.front();
    const Canvas figure = Crop(frame, OpaqueBounds(frame));
    const int side = std::max(figure.width, figure.height);
    Canvas square(side, side);
    Overlay(square, figure, (side - figure.width) / 2, (side - figure.height) / 2);
    return square;
}

// Each target pixel takes the source pixel under its centre.
Canvas scaledNearest(const Canvas& source, int size) {
    Canvas scaled(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            scaled.Set(x, y,
                       source.At((2 * x + 1) * source.width / (2 * size),
                                 (2 * y + 1) * source.height / (2 * size)));
        }
    }
    return scaled;
}

void appendLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

constexpr int iconDirectorySize = 6;
constexpr int iconEntrySize = 16;
constexpr int largestIconSide = 256;

// Whole multiples keep every sprite pixel the same size; they are used when they fill most of
// the icon, and small icons, which cannot show every pixel, sample the figure instead.
Canvas icon(const Canvas& square, int size) {
    const int wholeScale = size / square.width;
    if (wholeScale >= 1 && wholeScale * square.width * 4 >= size * 3) {
        Canvas picture(size, size);
        const int margin = (size - wholeScale * square.width) / 2;
        Overlay(picture, Enlarged(square, wholeScale), margin, margin);
        return picture;
    }
    return scaledNearest(square, size);
}

}  // namespace

std::vector<Canvas> Icons() {
    const Canvas square = squareFigure();
    std::vector<Canvas> icons;
    for (int size : IconSizes) {
        icons.push_back(icon(square, size));
    }
    return icons;
}

quell::Result<std::vector<uint8_t>> IconFileBytes(std::span<const Canvas> pictures) {
    std::vector<std::vector<uint8_t>> pngs;
    for (const Canvas& picture : pictures) {
        if (picture.width != picture.height || picture.width < 1 ||
            picture.width > largestIconSide) {
            return quell::Fail(quell::Format("an icon must be square and 1 to %d pixels, not %dx%d",
                                             largestIconSide, picture.width, picture.height));
        }
        auto png = RgbaPngBytes(picture);
        if (!png) {
            return quell::Fail(png.error());
        }
        pngs.push_back(std::move(*png));
    }
    std::vector<uint8_t> bytes;
    appendLittleEndian(bytes, 0, 2);  // reserved
    appendLittleEndian(bytes, 1, 2);  // an icon, not a cursor
    appendLittleEndian(bytes, static_cast<uint32_t>(pngs.size()), 2);
    size_t offset = iconDirectorySize + iconEntrySize * pngs.size();
    for (size_t i = 0; i < pngs.size(); ++i) {
        // A side of 256 does not fit the byte and is written as 0.
        const auto side = static_cast<uint32_t>(pictures[i].width % largestIconSide);
        appendLittleEndian(bytes, side, 1);
        appendLittleEndian(bytes, side, 1);
        appendLittleEndian(bytes, 0, 2);   // no palette, reserved
        appendLittleEndian(bytes, 1, 2);   // colour planes
        appendLittleEndian(bytes, 32, 2);  // bits per pixel
        appendLittleEndian(bytes, static_cast<uint32_t>(pngs[i].size()), 4);
        appendLittleEndian(bytes, static_cast<uint32_t>(offset), 4);
        offset += pngs[i].size();
    }
    for (const auto& png : pngs) {
        bytes.insert(bytes.end(), png.begin(), png.end());
    }
    return bytes;
}

quell::Status WriteIcons(const std::string& directory) {
    const std::vector<Canvas> icons = Icons();
    for (const Canvas& picture : icons) {
        const std::string path =
            quell::Format("%s/quellbrook-%d.png", directory.c_str(), picture.width);
        if (auto written = WriteRgbaPng(picture, path); !written) {
            return written;
        }
    }
    auto ico = IconFileBytes(icons);
    if (!ico) {
        return quell::Fail(ico.error());
    }
    return WriteFileBytes(*ico, directory + "/quellbrook.ico");
}

}  // namespace assetgen
