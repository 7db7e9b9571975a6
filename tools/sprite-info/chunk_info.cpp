/*
 * Turns a chunk's raw body into one line for the listing. findKind looks the chunk type up in a
 * fixed table that pairs each known type with a name and, for some types, a reader, and
 * ChunkSummary runs that reader on a Cursor over the chunk's bytes. Each reader takes the body's
 * fields in file order, chaining its reads with and_then so that the first failed read carries its
 * error to the end. ChunkSummary shows such an error as "malformed: " plus its text. Unknown
 * types, and table entries without a reader, give an empty summary.
 */
#include "chunk_info.h"

#include <functional>

#include "aseprite/cursor.h"
#include "common/format.h"
#include "counted.h"

namespace spriteinfo {
namespace {

using aseprite::Cursor;
using Summary = quell::Result<std::string>;

// A 16-bit length, then that many bytes kept as they are, with no decoding; if the length cannot
// be read, no bytes are read.
quell::Result<std::string> readString(Cursor& c) {
    auto length = c.ReadU16();
    if (!length) {
        return quell::Fail(length.error());
    }
    return c.ReadBytes(*length).map(
        [](const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); });
}

// Field order: flags, type, child level, four skipped bytes, blend mode, opacity, three skipped
// bytes, then the name. The skips run even after a failed read, but the status keeps the first
// error, so the name is never read after a failure.
Summary layerSummary(Cursor& c) {
    uint16_t flags = 0, type = 0, level = 0, blendMode = 0;
    uint8_t opacity = 0;
    auto status = c.Read(flags).and_then([&] { return c.Read(type); }).and_then([&] {
        return c.Read(level);
    });
    c.Skip(4);  // default width and height, unused by the editor
    status = status.and_then([&] { return c.Read(blendMode); }).and_then([&] {
        return c.Read(opacity);
    });
    c.Skip(3);
    auto name = status.and_then([&] { return readString(c); });
    if (!name) {
        return quell::Fail(name.error());
    }
    // Types 0 to 2 are named and any other prints "unknown". The lowest flag bit marks a visible
    // layer, so ", hidden" is added only when it is clear.
    const char* kinds[] = {"image", "group", "tilemap"};
    return quell::Format("%s %s layer, level %u, opacity %u, blend mode %u%s",
                         Quoted(*name).c_str(), type < 3 ? kinds[type] : "unknown", level, opacity,
                         blendMode, (flags & 1) != 0 ? "" : ", hidden");
}

// Layer index, position, opacity, cel type and z-index come first, then five skipped bytes; what
// follows depends on the type.
Summary celSummary(Cursor& c) {
    uint16_t layer = 0, type = 0, width = 0, height = 0;
    int16_t x = 0, y = 0, zIndex = 0;
    uint8_t opacity = 0;
    auto status = c.Read(layer)
                      .and_then([&] { return c.Read(x); })
                      .and_then([&] { return c.Read(y); })
                      .and_then([&] { return c.Read(opacity); })
                      .and_then([&] { return c.Read(type); })
                      .and_then([&] { return c.Read(zIndex); });
    c.Skip(5);
    if (!status) {
        return quell::Fail(status.error());
    }
    const std::string where =
        quell::Format("layer %u at (%d, %d), opacity %u, z-index %d", layer, x, y, opacity, zIndex);
    // A linked cel continues with the frame whose cel it reuses, not with a size.
    if (type == 1) {
        uint16_t linkedFrame = 0;
        return c.Read(linkedFrame).map([&] {
            return quell::Format("linked cel (frame %u), %s", linkedFrame, where.c_str());
        });
    }
    // Entry 1 stays empty because type 1 has already returned. Types above 3 return before the
    // size is read, so kinds is never indexed past 3.
    const char* kinds[] = {"raw image", "", "compressed image", "compressed tilemap"};
    if (type > 3) {
        return quell::Format("cel type %u, %s", type, where.c_str());
    }
    status = c.Read(width).and_then([&] { return c.Read(height); });
    return status.map(
        [&] { return quell::Format("%s %ux%u, %s", kinds[type], width, height, where.c_str()); });
}

// Example: size 32, first 0, last 31 gives "32 colours, entries 0-31".
Summary paletteSummary(Cursor& c) {
    uint32_t size = 0, first = 0, last = 0;
    auto status =
        c.Read(size).and_then([&] { return c.Read(first); }).and_then([&] { return c.Read(last); });
    return status.map([&] {
        return quell::Format("%s, entries %u-%u", Counted(size, "colour").c_str(), first, last);
    });
}

// Both old palette types share this reader, and only the packet count is read.
Summary oldPaletteSummary(Cursor& c) {
    return c.ReadU16().map([](uint16_t packets) { return Counted(packets, "packet"); });
}

Summary colourProfileSummary(Cursor& c) {
    return c.ReadU16().map([](uint16_t type) -> std::string {
        const char* kinds[] = {"no profile", "sRGB", "embedded ICC profile"};
        return type < 3 ? kinds[type] : quell::Format("profile type %u", type);
    });
}

Summary tagsSummary(Cursor& c) {
    return c.ReadU16().map([](uint16_t count) { return Counted(count, "tag"); });
}

// Flag bits choose which parts follow, in this order: 1 a text, 2 an RGBA colour, 4 properties.
// Properties are only named, never read. A flags value of 0 gives "empty".
Summary userDataSummary(Cursor& c) {
    auto flags = c.ReadU32();
    if (!flags) {
        return quell::Fail(flags.error());
    }
    std::string parts;
    if ((*flags & 1) != 0) {
        auto text = readString(c);
        if (!text) {
            return quell::Fail(text.error());
        }
        parts = "text " + Quoted(*text);
    }
    if ((*flags & 2) != 0) {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        auto status = c.Read(r)
                          .and_then([&] { return c.Read(g); })
                          .and_then([&] { return c.Read(b); })
                          .and_then([&] { return c.Read(a); });
        if (!status) {
            return quell::Fail(status.error());
        }
        // Example: bytes 255, 0, 0, 128 give "colour #ff000080", after a comma if a text came
        // first.
        parts += quell::Format("%scolour #%02x%02x%02x%02x", parts.empty() ? "" : ", ", r, g, b, a);
    }
    if ((*flags & 4) != 0) {
        parts += parts.empty() ? "properties" : ", properties";
    }
    return parts.empty() ? std::string("empty") : parts;
}

// The key count is read before the name. Because and_then passes a failed count on, *keys is used
// only when the count was read.
Summary sliceSummary(Cursor& c) {
    auto keys = c.ReadU32();
    c.Skip(8);  // flags, reserved
    auto name = keys.and_then([&](uint32_t) { return readString(c); });
    if (!name) {
        return quell::Fail(name.error());
    }
    return Quoted(*name) + ", " + Counted(*keys, "key");
}

// Example: id 0, 16 tiles, 8 by 8 gives "tileset 0: 16 tiles of 8x8". Nothing after the tile
// height is read.
Summary tilesetSummary(Cursor& c) {
    uint32_t id = 0, flags = 0, tiles = 0;
    uint16_t width = 0, height = 0;
    auto status = c.Read(id)
                      .and_then([&] { return c.Read(flags); })
                      .and_then([&] { return c.Read(tiles); })
                      .and_then([&] { return c.Read(width); })
                      .and_then([&] { return c.Read(height); });
    return status.map([&] {
        return quell::Format("tileset %u: %s of %ux%u", id, Counted(tiles, "tile").c_str(), width,
                             height);
    });
}

// A null summary means the type gets a name but no summary.
struct ChunkKind {
    uint16_t type;
    std::string_view name;
    std::function<Summary(Cursor&)> summary;
};

// Built once, on the first call, and kept until exit, so the pointers that findKind returns stay
// valid.
const std::vector<ChunkKind>& chunkKinds() {
    static const std::vector<ChunkKind> kinds = {
        {0x0004, "old palette", oldPaletteSummary},
        {0x0011, "old palette (6-bit)", oldPaletteSummary},
        {0x2004, "layer", layerSummary},
        {0x2005, "cel", celSummary},
        {0x2006, "cel extra", nullptr},
        {0x2007, "colour profile", colourProfileSummary},
        {0x2008, "external files", nullptr},
        {0x2016, "mask", nullptr},
        {0x2017, "path", nullptr},
        {0x2018, "tags", tagsSummary},
        {0x2019, "palette", paletteSummary},
        {0x2020, "user data", userDataSummary},
        {0x2022, "slice", sliceSummary},
        {0x2023, "tileset", tilesetSummary},
    };
    return kinds;
}

// A linear search that returns the first entry whose type matches, or null.
const ChunkKind* findKind(uint16_t type) {
    for (const ChunkKind& kind : chunkKinds()) {
        if (kind.type == type) {
            return &kind;
        }
    }
    return nullptr;
}

}  // namespace

std::string_view ChunkTypeName(uint16_t type) {
    const ChunkKind* kind = findKind(type);
    return kind != nullptr ? kind->name : "unknown";
}

std::string ChunkSummary(const aseprite::Chunk& chunk) {
    const ChunkKind* kind = findKind(chunk.Type);
    if (kind == nullptr || !kind->summary) {
        return {};
    }
    Cursor cursor(chunk.Data);
    auto summary = kind->summary(cursor);
    // A failed reader still gives a line, so a damaged chunk is shown rather than dropped.
    return summary ? *summary : "malformed: " + summary.error().Text();
}

// Bytes are handled one at a time, so a multi-byte UTF-8 character becomes several escapes.
// Examples: a"b gives "a\"b", and a tab gives "\x09" with the default format.
std::string Quoted(std::string_view bytes, const char* byteEscape) {
    std::string text = "\"";
    for (char ch : bytes) {
        const auto byte = static_cast<uint8_t>(ch);
        if (ch == '"' || ch == '\\') {
            text += '\\';
            text += ch;
        } else if (byte < 0x20 || byte > 0x7E) {
            text += quell::Format(byteEscape, byte);
        } else {
            text += ch;
        }
    }
    return text + "\"";
}

}  // namespace spriteinfo
