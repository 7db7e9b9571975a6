// The title is drawn once in the font's own size on a small image and then enlarged, as the
// sprites are, so its letters stay sharp.
#include "game/pause_veil.h"

#include <string_view>

#include "engine/font_data.h"
#include "engine/text.h"
#include "game/constants.h"

namespace game {
namespace {

constexpr engine::Color veilColor{0, 0, 0, 160};
constexpr engine::Color textColor{255, 255, 255, 255};

constexpr std::string_view title = "Paused";
constexpr std::string_view hint = "P, Esc or Start, or a click, to play on";
constexpr int titleScale = 6;
constexpr int titleBaselineY = screenHeight / 2 - 20;
constexpr int hintBaselineY = screenHeight / 2 + 30;

void drawVeil(engine::Image& screen) {
    auto dot = engine::Image::Blank(1, 1);
    dot->Fill(veilColor);
    screen.DrawImage(*dot, engine::GeoM{screenWidth, 0, 0, screenHeight, 0, 0});
}

void drawTitle(engine::Image& screen) {
    auto text = engine::Image::Blank(engine::TextWidth(title), engine::GlyphCellHeight);
    engine::DrawText(*text, title, 0, engine::GlyphAscent, textColor);
    const double width = engine::TextWidth(title) * titleScale;
    const double top = titleBaselineY - engine::GlyphAscent * titleScale;
    screen.DrawImage(*text, engine::GeoM{titleScale, 0, 0, titleScale,
                                         (screenWidth - width) / 2, top});
}

void drawHint(engine::Image& screen) {
    engine::DrawText(screen, hint, (screenWidth - engine::TextWidth(hint)) / 2, hintBaselineY,
                     textColor);
}

}  // namespace

void DrawPauseVeil(engine::Image& screen) {
    drawVeil(screen);
    drawTitle(screen);
    drawHint(screen);
}

}  // namespace game
