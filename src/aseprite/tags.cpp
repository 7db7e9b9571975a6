// The tags chunk (0x2018): named frame ranges. A body that promises more than it holds yields an
// error and no tags at all; ParseFile then drops that chunk quietly.
#include <algorithm>

#include "aseprite/internal.h"

namespace aseprite {
namespace {

constexpr size_t tagEntryFixedBytes = 19;  // an entry without its name bytes

quell::Result<Tag> readTag(Cursor& c) {
    Tag tag;
    uint16_t nameLength = 0;
    quell::Status status = FieldReader(c)
                               .Read(tag.FromFrame)
                               .Read(tag.ToFrame)
                               .Read(tag.Direction)
                               .Read(tag.Repeat)
                               .Skip(6)  // reserved
                               .Read(tag.Color)
                               .Skip(1)  // the old "extra byte"
                               .Read(nameLength)
                               .Status();
    if (!status) {
        return quell::Fail(status.error());
    }
    auto name = c.ReadBytes(nameLength);
    if (!name) {
        return quell::Fail(name.error());
    }
    tag.Name.assign(name->begin(), name->end());
    return tag;
}

}  // namespace

quell::Result<std::vector<Tag>> parseTagsChunk(std::span<const uint8_t> body) {
    Cursor c(body);
    auto numTags = c.ReadU16();
    if (!numTags) {
        return quell::Fail(numTags.error());
    }
    c.Skip(8);
    std::vector<Tag> tags;
    tags.reserve(std::min<size_t>(*numTags, c.Remaining() / tagEntryFixedBytes));
    for (int i = 0; i < *numTags; ++i) {
        auto tag = readTag(c);
        if (!tag) {
            return quell::Fail(tag.error());
        }
        tags.push_back(std::move(*tag));
    }
    return tags;
}

}  // namespace aseprite
