/*
 * Writes the human-readable listing of a sprite file. It starts with a summary line of path, size,
 * colour depth and the frame and tag counts. Then come the header fields one per line, each frame
 * with one line per chunk, and last the tags. Each section is built as a string by its own helper.
 * Listing joins them with a blank line after the header and after each frame.
 */
#include "listing.h"

#include "chunk_info.h"
#include "common/format.h"
#include "counted.h"

namespace spriteinfo {
namespace {

const char* directionName(uint8_t direction) {
    // Direction bytes 0 to 3 index the names; any other value gives "unknown direction" instead of
    // indexing past the array.
    const char* names[] = {"forward", "reverse", "ping-pong", "ping-pong reverse"};
    return direction < 4 ? names[direction] : "unknown direction";
}

std::string headerLines(const aseprite::Header& h) {
    std::string text = "Header\n";
    // Each name is padded to twelve columns so the values line up. Every value is converted to
    // long long so that one format fits all fields.
    auto line = [&](const char* name, long long value) {
        text += quell::Format("  %-12s %lld\n", name, value);
    };
    line("FileSize", h.FileSize);
    // The magic number and the flags are printed in hex; every other header field is printed in
    // decimal.
    text += quell::Format("  %-12s 0x%04x\n", "MagicNumber", h.MagicNumber);
    line("Frames", h.Frames);
    line("Width", h.Width);
    line("Height", h.Height);
    line("ColorDepth", h.ColorDepth);
    text += quell::Format("  %-12s 0x%x\n", "Flags", h.Flags);
    line("Speed", h.Speed);
    line("Transparent", h.Transparent);
    line("Colors", h.Colors);
    line("PixelWidth", h.PixelWidth);
    line("PixelHeight", h.PixelHeight);
    line("GridX", h.GridX);
    line("GridY", h.GridY);
    line("GridWidth", h.GridWidth);
    line("GridHeight", h.GridHeight);
    return text;
}

std::string frameLines(const aseprite::Frame& frame, size_t index) {
    const aseprite::FrameHeader& h = frame.Header;
    // The chunk count is the number of chunks actually read, printed beside the header's own
    // OldChunks and NewChunks, so the two can be compared.
    std::string text = quell::Format(
        "Frame %zu: %u ms, %s (BytesInFrame %u, MagicNumber 0x%04x, OldChunks %u, "
        "NewChunks %u)\n",
        index, h.Duration, Counted(static_cast<long long>(frame.Chunks.size()), "chunk").c_str(),
        h.BytesInFrame, h.MagicNumber, h.OldChunks, h.NewChunks);
    for (const aseprite::Chunk& chunk : frame.Chunks) {
        const std::string name(ChunkTypeName(chunk.Type));
        const std::string summary = ChunkSummary(chunk);
        // When ChunkSummary gives text, it follows the size after two spaces; an empty summary
        // adds nothing to the line.
        text += quell::Format("  0x%04x %-20s %8u bytes%s%s\n", chunk.Type, name.c_str(),
                              chunk.Size, summary.empty() ? "" : "  ", summary.c_str());
    }
    return text;
}

std::string tagLines(const std::vector<aseprite::Tag>& tags) {
    std::string text = quell::Format("Tags: %zu\n", tags.size());
    for (const aseprite::Tag& tag : tags) {
        // Tag names go through Quoted, and the colour is printed as #rrggbb from the tag's first
        // three colour bytes.
        text += quell::Format("  %-20s frames %u-%u, %s, repeat %u, colour #%02x%02x%02x\n",
                              Quoted(tag.Name).c_str(), tag.FromFrame, tag.ToFrame,
                              directionName(tag.Direction), tag.Repeat, tag.Color[0], tag.Color[1],
                              tag.Color[2]);
    }
    return text;
}

}  // namespace

std::string Listing(const aseprite::File& file, const std::string& path) {
    const aseprite::Header& h = file.Header;
    std::string text = quell::Format(
        "%s: %ux%u pixels, %u bits per pixel, %s, %s\n\n", path.c_str(), h.Width, h.Height,
        h.ColorDepth, Counted(static_cast<long long>(file.Frames.size()), "frame").c_str(),
        Counted(static_cast<long long>(file.Tags.size()), "tag").c_str());
    // The blank lines separate the sections; the tag list ends the text with no blank line after
    // it.
    text += headerLines(h) + "\n";
    for (size_t i = 0; i < file.Frames.size(); ++i) {
        text += frameLines(file.Frames[i], i) + "\n";
    }
    return text + tagLines(file.Tags);
}

}  // namespace spriteinfo
