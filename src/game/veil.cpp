#include "game/veil.h"

#include "engine/text.h"
#include "game/constants.h"

namespace game {
namespace {

constexpr engine::Color veilColor{0, 0, 0, 160};
constexpr int titleScale = 6;
constexpr int glyphAdvance = 7;
constexpr int glyphAscent = 11;  // rows above the baseline
constexpr int glyphHeight = 13;

int textWidth(std::string_view text) {
    return glyphAdvance * static_cast<int>(text.size());
}

}  // namespace

void DrawVeil(engine::Image& screen) {
    auto dot = engine::Image::Blank(1, 1);
    dot->Fill(veilColor);
    screen.DrawImage(*dot, engine::GeoM{screenWidth, 0, 0, screenHeight, 0, 0});
}

void DrawLargeTitle(engine::Image& screen, std::string_view title, int baselineY) {
    auto text = engine::Image::Blank(textWidth(title), glyphHeight);
    engine::DrawText(*text, title, 0, glyphAscent, veilTextColor);
    const double width = textWidth(title) * titleScale;
    const double top = baselineY - glyphAscent * titleScale;
    screen.DrawImage(*text, engine::GeoM{titleScale, 0, 0, titleScale,
                                         (screenWidth - width) / 2, top});
}

void DrawCentredLine(engine::Image& screen, std::string_view text, int baselineY,
                     engine::Color color) {
    engine::DrawText(screen, text, (screenWidth - textWidth(text)) / 2, baselineY, color);
}

}  // namespace game
