/*
 * Turns a canvas into PNG data through libpng, either as 8-bit RGBA rows or as one palette index
 * per pixel, and either writes it to a file or returns it in memory. Each public call builds a
 * PngImage. pngBytes points libpng at that image's rows, and encode runs the libpng write, which
 * appendBytes collects into a byte vector rather than a stdio file. A libpng error reaches
 * onPngError, which stores the message in the caller's string and jumps back to the setjmp in
 * encode, so encode returns false carrying that text.
 */
#include "png_writer.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "common/format.h"
#include "file_output.h"

namespace assetgen {
namespace {

using Row = std::vector<png_byte>;

// What the libpng call needs: the pixel rows and, for indexed pictures, the palette.
struct PngImage {
    int width = 0;
    int height = 0;
    // Stays RGBA unless a caller sets PNG_COLOR_TYPE_PALETTE; the palette is written only when it
    // is non-empty.
    int colourType = PNG_COLOR_TYPE_RGBA;
    std::vector<png_color> palette;
    std::vector<Row> rows;
};

// libpng's error handler: the error pointer is the std::string given to png_create_write_struct in
// encode. png_longjmp then resumes at encode's setjmp and never returns here.
void onPngError(png_structp png, png_const_charp message) {
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    *text = message;
    png_longjmp(png, 1);
}

// Warnings are ignored; only errors fail a write.
void onPngWarning(png_structp, png_const_charp) {}

// libpng's output callback: each block of encoded data is appended to the vector registered as the
// io pointer in encode.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

// The output already sits in the vector, so a flush has nothing to do.
void flushNothing(png_structp) {}

// Kept free of C++ objects with destructors, because libpng reports errors by longjmp.
bool encode(std::vector<uint8_t>& bytes, const PngImage& image, std::vector<png_bytep>& rowPointers,
            std::string& error) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
    if (png == nullptr) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp returns non-zero when onPngError jumps back from any later libpng call. In that case,
    // as with a missing info struct, the write struct is freed and false is returned.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, appendBytes, flushNothing);
    // Level 9 is zlib's strongest setting, trading encoding time for smaller files.
    png_set_compression_level(png, 9);
    // Bit depth 8 means one byte per channel for RGBA, or one index byte per pixel for a palette
    // image.
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, image.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!image.palette.empty()) {
        png_set_PLTE(png, info, image.palette.data(), static_cast<int>(image.palette.size()));
    }
    png_set_rows(png, info, rowPointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The row-pointer vector is built here, outside encode, so no vector is created between the setjmp
// and a possible longjmp.
quell::Result<std::vector<uint8_t>> pngBytes(const PngImage& image) {
    std::vector<png_bytep> rowPointers;
    for (const Row& row : image.rows) {
        rowPointers.push_back(const_cast<png_bytep>(row.data()));
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!encode(bytes, image, rowPointers, error)) {
        return quell::Fail(error);
    }
    return bytes;
}

quell::Status writePng(const PngImage& image, const std::string& path) {
    auto bytes = pngBytes(image);
    if (!bytes) {
        return quell::Fail(
            quell::Format("cannot write %s: %s", path.c_str(), bytes.error().Text().c_str()));
    }
    return WriteFileBytes(*bytes, path);
}

// Each row holds four bytes per pixel in r, g, b, a order, going from the top row down; a 2 x 1
// canvas gives one row of 8 bytes.
PngImage rgbaImage(const Canvas& canvas) {
    PngImage image{.width = canvas.width, .height = canvas.height};
    for (int y = 0; y < canvas.height; ++y) {
        Row row;
        for (int x = 0; x < canvas.width; ++x) {
            const Rgba c = canvas.At(x, y);
            row.insert(row.end(), {c.r, c.g, c.b, c.a});
        }
        image.rows.push_back(std::move(row));
    }
    return image;
}

}  // namespace

quell::Status WriteRgbaPng(const Canvas& canvas, const std::string& path) {
    return writePng(rgbaImage(canvas), path);
}

quell::Result<std::vector<uint8_t>> RgbaPngBytes(const Canvas& canvas) {
    return pngBytes(rgbaImage(canvas));
}

quell::Status WriteIndexedPng(const Canvas& canvas, const std::string& path) {
    PngImage image{
        .width = canvas.width, .height = canvas.height, .colourType = PNG_COLOR_TYPE_PALETTE};
    // Palette indices follow first appearance, scanning rows top to bottom and pixels left to
    // right. Pixels red, blue, red give the palette {red, blue} and the indices 0, 1, 0.
    std::map<std::tuple<uint8_t, uint8_t, uint8_t>, png_byte> indexOf;
    for (int y = 0; y < canvas.height; ++y) {
        Row row;
        for (int x = 0; x < canvas.width; ++x) {
            const Rgba c = canvas.At(x, y);
            // Only alpha 255 is accepted, because the palette carries no transparency.
            if (c.a != 255) {
                return quell::Fail(
                    quell::Format("%s: pixel %d,%d is not opaque", path.c_str(), x, y));
            }
            const auto key = std::make_tuple(c.r, c.g, c.b);
            auto found = indexOf.find(key);
            if (found == indexOf.end()) {
                // This is checked before a colour is added, which caps the palette at 256 entries,
                // the most an 8-bit index can address. The 257th distinct colour fails the whole
                // write.
                if (image.palette.size() == 256) {
                    return quell::Fail(quell::Format("%s: more than 256 colours", path.c_str()));
                }
                // The new colour's index is the palette size before its push_back, so indices run
                // 0, 1, 2 and so on.
                found = indexOf.emplace(key, static_cast<png_byte>(image.palette.size())).first;
                image.palette.push_back({c.r, c.g, c.b});
            }
            row.push_back(found->second);
        }
        image.rows.push_back(std::move(row));
    }
    return writePng(image, path);
}

}  // namespace assetgen
