// Lines are 1 x 1 images scaled along a box's edges, so they follow the same covering rule as the
// sprites: an outline lies on the outermost pixels its box covers. Texts have a dark shadow so
// that they read over the sky and the grass alike.
#include "game/overlay.h"

#include <string>
#include <string_view>

#include "common/format.h"
#include "engine/text.h"
#include "game/animation_table.h"
#include "game/controls.h"
#include "game/game.h"
#include "game/soldier.h"

namespace game {
namespace {

constexpr engine::Color bodyColor{255, 255, 0, 255};   // yellow
constexpr engine::Color swordColor{255, 0, 255, 255};  // magenta
constexpr engine::Color orcColor{0, 255, 255, 255};    // cyan
constexpr engine::Color figuresColor{255, 255, 255, 255};
constexpr engine::Color shadowColor{0, 0, 0, 255};

constexpr int labelAboveBox = 4;  // from a box's top edge to its label's baseline
constexpr int figuresRightMargin = 20;
constexpr int figuresFirstBaseline = 30;  // level with the kill count on the left
constexpr int lineSpacing = 16;

// The tag of the animation each character's state plays, from the game's own tables.
std::string_view soldierAnimationName(const Game& game) {
    return soldierAnimations[SoldierAnimationNow(game)].tag;
}

std::string_view orcAnimationName(OrcState state) {
    return orcAnimations[static_cast<size_t>(state)].tag;
}

class Outliner {
  public:
    explicit Outliner(engine::Color color) : dot_(engine::Image::Blank(1, 1)) { dot_->Fill(color); }

    void Outline(engine::Image& screen, const Bounds& box) const {
        line(screen, box.x, box.y, box.width, 1);                   // top
        line(screen, box.x, box.y + box.height - 1, box.width, 1);  // bottom
        line(screen, box.x, box.y, 1, box.height);                  // left
        line(screen, box.x + box.width - 1, box.y, 1, box.height);  // right
    }

  private:
    void line(engine::Image& screen, double x, double y, double width, double height) const {
        screen.DrawImage(*dot_, engine::GeoM{width, 0, 0, height, x, y});
    }

    std::unique_ptr<engine::Image> dot_;
};

void drawShadowedText(engine::Image& screen, std::string_view text, int x, int y,
                      engine::Color color) {
    engine::DrawText(screen, text, x + 1, y + 1, shadowColor);
    engine::DrawText(screen, text, x, y, color);
}

void drawLabel(engine::Image& screen, const Bounds& box, std::string_view animation, int64_t frame,
               engine::Color color) {
    const std::string label = quell::Format("%.*s %lld", static_cast<int>(animation.size()),
                                            animation.data(), static_cast<long long>(frame));
    drawShadowedText(screen, label, static_cast<int>(box.x),
                     static_cast<int>(box.y) - labelAboveBox, color);
}

void drawSoldierInside(const Game& game, engine::Image& screen) {
    const Bounds body = SoldierBodyBox(game.positionX);
    Outliner(bodyColor).Outline(screen, body);
    if (game.isAttacking) {  // the sword hits only while a stroke is live
        Outliner(swordColor).Outline(screen, SoldierSwordBox(game.positionX, game.facingLeft));
    }
    drawLabel(screen, body, soldierAnimationName(game), game.currentFrame, bodyColor);
}

void drawOrcsInside(const Game& game, engine::Image& screen) {
    const Outliner outliner(orcColor);
    for (const auto& orc : game.orcs) {
        if (orc) {
            const Bounds box = orc->GetBounds();
            outliner.Outline(screen, box);
            drawLabel(screen, box, orcAnimationName(orc->state), orc->currentFrame, orcColor);
        }
    }
}

// Right-aligned lines at the top right, opposite the kill count.
void drawFigures(const Game& game, const engine::FrameRates& rates, engine::Image& screen) {
    const std::string lines[] = {
        quell::Format("frame %.1f ms", rates.frameMilliseconds),
        quell::Format("%d ticks/s", rates.ticksPerSecond),
        quell::Format("%d frames/s", rates.framesPerSecond),
        quell::Format("%u %s", static_cast<unsigned>(game.orcs.size()),
                      game.orcs.size() == 1 ? "orc" : "orcs"),
    };
    int baseline = figuresFirstBaseline;
    for (const std::string& line : lines) {
        drawShadowedText(screen, line, screenWidth - figuresRightMargin - engine::TextWidth(line),
                         baseline, figuresColor);
        baseline += lineSpacing;
    }
}

}  // namespace

void ToggleOverlay(Game& game, const Controls& controls) {
    // Each press shows or hides it: two in one tick leave it as it was.
    if (controls.overlay % 2 != 0) {
        game.overlayShown = !game.overlayShown;
    }
}

void DrawOverlay(const Game& game, const engine::FrameRates& rates, engine::Image& screen) {
    drawSoldierInside(game, screen);
    drawOrcsInside(game, screen);
    drawFigures(game, rates, screen);
}

}  // namespace game
