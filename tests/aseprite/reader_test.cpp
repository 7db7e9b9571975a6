#include <gtest/gtest.h>

#include "aseprite/aseprite.h"
#include "sprite_writer.h"

namespace sw = spritewriter;

TEST(Reader, LoadsAWrittenSprite) {
    sw::SpriteSpec spec{.width = 4, .height = 3};
    sw::CelSpec cel{.x = 1, .y = 1, .width = 1, .height = 1, .pixels = {10, 20, 30, 255}};
    spec.frames.push_back({.chunks = {sw::LayerChunk("Layer"), sw::TagsChunk({{.name = "Idle", .from = 0, .to = 0}}),
                                      sw::CompressedCelChunk(cel)}});
    const auto bytes = sw::WriteSprite(spec);
    auto file = aseprite::ParseFile(bytes);
    ASSERT_TRUE(file) << file.error().Text();
    ASSERT_EQ(file->Tags.size(), 1u);
    auto picture = file->GetFrameImage(0);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Pixels[(1 * 4 + 1) * 4 + 1], 20);
}
