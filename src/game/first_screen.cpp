/*
 * Runs the title screen. ShowFirstScreen resets game.firstScreen and gives it the end screen's
 * hold-off. UpdateFirstScreen maps each tick's controls to Waits, Plays or Quits. DrawFirstScreen
 * paints the veil, the title, a table of controls, the best score and the start hint. The table is
 * rebuilt and measured on every draw from the current bindings through DeviceList, so its text and
 * column widths always follow the binding table.
 */
#include "game/first_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/format.h"
#include "engine/text.h"
#include "game/constants.h"
#include "game/controls.h"
#include "game/end_screen.h"
#include "game/game.h"
#include "game/hints.h"
#include "game/veil.h"

namespace game {
namespace {

constexpr const char* title = "Quellbrook";
// All above the soldier's head, which stands about 50 pixels below the centre.
constexpr int titleBaselineY = screenHeight / 2 - 250;
// Rows step down by rowHeight: a heading plus five rows puts the last baseline at -170 + 5 × 22 =
// -60, above the best line at -20.
constexpr int tableTopBaselineY = screenHeight / 2 - 170;
constexpr int rowHeight = 22;
constexpr int columnGap = 40;
constexpr int bestBaselineY = screenHeight / 2 - 20;
constexpr int hintBaselineY = screenHeight / 2 + 15;
constexpr engine::Color headingColor{255, 215, 0, 255};

// The rows of the controls' table: what the player does, and the action bound to it.
struct Row {
    const char* doing;
    Action action;
};
constexpr std::array rows = {
    Row{"Walk left", Action::WalkLeft},          Row{"Walk right", Action::WalkRight},
    Row{"Swing the sword", Action::Swing},       Row{"Pause", Action::Pause},
    Row{"Sound off or on", Action::SwitchSound},
};

// Each row's three cells, under a heading row: what, on the keyboard, on a controller.
using Cells = std::array<std::string, 3>;

// Cell row 0 is the heading, with an empty first cell, which is why the array has one more row
// than the table has rows.
std::array<Cells, rows.size() + 1> tableCells() {
    std::array<Cells, rows.size() + 1> cells{Cells{"", "Keyboard", "Controller"}};
    for (size_t i = 0; i < rows.size(); ++i) {
        cells[i + 1] = {rows[i].doing, DeviceList(rows[i].action, Device::Keyboard),
                        DeviceList(rows[i].action, Device::Controller)};
    }
    return cells;
}

// Three left-aligned columns, as wide as their widest cell, the table centred on the screen.
void drawControlsTable(engine::Image& screen) {
    const auto cells = tableCells();
    std::array<int, 3> widths{};
    for (const Cells& row : cells) {
        for (size_t column = 0; column < widths.size(); ++column) {
            // Each column is as wide as its widest cell across every row, the heading included.
            widths[column] = std::max(widths[column], engine::TextWidth(row[column]));
        }
    }
    // The gaps fall only between columns, so three columns take two gaps.
    const int tableWidth = widths[0] + widths[1] + widths[2] + 2 * columnGap;
    for (size_t r = 0; r < cells.size(); ++r) {
        // x returns to the same left edge for each row, so every column starts at the same x on
        // each line.
        int x = (screenWidth - tableWidth) / 2;
        const int baselineY = tableTopBaselineY + static_cast<int>(r) * rowHeight;
        for (size_t column = 0; column < widths.size(); ++column) {
            // The top row and the first column are both drawn in the heading colour.
            const bool heading = r == 0 || column == 0;
            engine::DrawText(screen, cells[r][column], x, baselineY,
                             heading ? headingColor : veilTextColor);
            x += widths[column] + columnGap;
        }
    }
}

}  // namespace

void ShowFirstScreen(Game& game) {
    // The designated initialiser resets every other field to its default.
    game.firstScreen = {.shown = true, .holdOffTicks = endHoldOffTicks};
}

FirstChoice UpdateFirstScreen(Game& game, const Controls& controls) {
    FirstScreen& first = game.firstScreen;
    if (first.holdOffTicks > 0) {
        --first.holdOffTicks;
        return FirstChoice::Waits;
    }
    // Quit is tested before play, so a tick with both quits.
    if (controls.quit) {
        return FirstChoice::Quits;
    }
    if (controls.playAgain || controls.click) {
        first.shown = false;
        return FirstChoice::Plays;
    }
    return FirstChoice::Waits;
}

void DrawFirstScreen(int64_t best, engine::Image& screen) {
    DrawVeil(screen);
    DrawLargeTitle(screen, title, titleBaselineY);
    drawControlsTable(screen);
    DrawCentredLine(screen, quell::Format("Best: %lld", static_cast<long long>(best)),
                    bestBaselineY);
    DrawCentredLine(screen, FirstPlayHint(), hintBaselineY);
}

}  // namespace game
