/*
 * Builds the sprite's JSON text by hand. JsonObject appends name-value pairs, and jsonArray joins
 * items through a converter given for each item. The header, frame, chunk and tag converters each
 * close their own object, and the caller nests it as raw JSON in the next level up, ending in one
 * top object. Numbers are printed with "%lld", and tag names go through JsonString.
 */
#include "json.h"

#include "chunk_info.h"

#include "common/format.h"

namespace spriteinfo {
namespace {

// Appends "name": value pairs to one object, with the separators between them.
class JsonObject {
  public:
    // Every integer field is converted to long long, so one format serves the header's fields of
    // any width.
    JsonObject& Field(const char* name, long long value) {
        return Raw(name, quell::Format("%lld", value));
    }
    JsonObject& Raw(const char* name, const std::string& json) {
        // The first pair opens the brace and each later pair is preceded by a comma. The value is
        // appended as given, so the caller passes ready JSON: a number, a nested object or array,
        // or a quoted string.
        text_ += text_.empty() ? "{\"" : ", \"";
        text_ += name;
        text_ += "\": ";
        text_ += json;
        return *this;
    }
    // An object that got no pairs still has an empty text_, so it closes as "{}".
    std::string Close() const { return text_.empty() ? "{}" : text_ + "}"; }

  private:
    std::string text_;
};

// The items are joined with ", " and kept in their given order; an empty vector gives "[]".
template <typename T, typename ToJson>
std::string jsonArray(const std::vector<T>& items, ToJson toJson) {
    std::string text = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += toJson(items[i]);
    }
    return text + "]";
}

std::string headerJson(const aseprite::Header& h) {
    return JsonObject()
        .Field("FileSize", h.FileSize)
        .Field("MagicNumber", h.MagicNumber)
        .Field("Frames", h.Frames)
        .Field("Width", h.Width)
        .Field("Height", h.Height)
        .Field("ColorDepth", h.ColorDepth)
        .Field("Flags", h.Flags)
        .Field("Speed", h.Speed)
        .Field("Transparent", h.Transparent)
        .Field("Colors", h.Colors)
        .Field("PixelWidth", h.PixelWidth)
        .Field("PixelHeight", h.PixelHeight)
        .Field("GridX", h.GridX)
        .Field("GridY", h.GridY)
        .Field("GridWidth", h.GridWidth)
        .Field("GridHeight", h.GridHeight)
        .Close();
}

std::string chunkJson(const aseprite::Chunk& chunk) {
    return JsonObject().Field("type", chunk.Type).Field("size", chunk.Size).Close();
}

std::string frameJson(const aseprite::Frame& frame) {
    const aseprite::FrameHeader& h = frame.Header;
    return JsonObject()
        .Field("BytesInFrame", h.BytesInFrame)
        .Field("MagicNumber", h.MagicNumber)
        .Field("OldChunks", h.OldChunks)
        .Field("Duration", h.Duration)
        .Field("NewChunks", h.NewChunks)
        .Raw("chunks", jsonArray(frame.Chunks, chunkJson))
        .Close();
}

// The tag's colour is written as an array of its first three bytes.
std::string tagJson(const aseprite::Tag& tag) {
    return JsonObject()
        .Raw("name", JsonString(tag.Name))
        .Field("from", tag.FromFrame)
        .Field("to", tag.ToFrame)
        .Field("direction", tag.Direction)
        .Field("repeat", tag.Repeat)
        .Raw("color", quell::Format("[%u, %u, %u]", tag.Color[0], tag.Color[1], tag.Color[2]))
        .Close();
}

}  // namespace

std::string JsonString(std::string_view bytes) {
    return Quoted(bytes, "\\u%04x");
}

// The trailing newline ends the output's last line.
std::string Json(const aseprite::File& file) {
    return JsonObject()
               .Raw("header", headerJson(file.Header))
               .Raw("frames", jsonArray(file.Frames, frameJson))
               .Raw("tags", jsonArray(file.Tags, tagJson))
               .Close() +
           "\n";
}

}  // namespace spriteinfo
