/*
 * Draws the overlay for still scenes: a translucent black veil made by stretching a single pixel
 * over the screen, a title drawn at font size and then scaled up, and lines centred horizontally.
 */
#include "game/veil.h"

#include "engine/font_data.h"
#include "engine/text.h"
#include "game/constants.h"

namespace game {
namespace {

constexpr engine::Color veilColor{0, 0, 0, 160};
constexpr int titleScale = 6;

}  // namespace

void DrawVeil(engine::Image& screen) {
    auto dot = engine::Image::Blank(1, 1);
    dot->Fill(veilColor);
    // The GeoM scales the 1×1 dot to screenWidth by screenHeight, covering the screen; alpha 160
    // darkens the scene without hiding it.
    screen.DrawImage(*dot, engine::GeoM{screenWidth, 0, 0, screenHeight, 0, 0});
}

void DrawLargeTitle(engine::Image& screen, std::string_view title, int baselineY) {
    auto text = engine::Image::Blank(engine::TextWidth(title), engine::GlyphCellHeight);
    engine::DrawText(*text, title, 0, engine::GlyphAscent, veilTextColor);
    const double width = engine::TextWidth(title) * titleScale;
    // The text sits at GlyphAscent in the small image, so after scaling its baseline lands
    // GlyphAscent×6 below this top, at baselineY.
    const double top = baselineY - engine::GlyphAscent * titleScale;
    screen.DrawImage(*text, engine::GeoM{titleScale, 0, 0, titleScale,
                                         (screenWidth - width) / 2, top});
}

void DrawCentredLine(engine::Image& screen, std::string_view text, int baselineY,
                     engine::Color color) {
    // Integer division: an odd leftover pixel goes to the right side.
    engine::DrawText(screen, text, (screenWidth - engine::TextWidth(text)) / 2, baselineY, color);
}

}  // namespace game
