// The scoreboard's rows of the end screen, below its own lines: the initials entry, "Sending", or
// the table with the player's entry marked, the player's place below the ten, the one line of why
// not, and how to watch the top game. All in the game's font, through its one text call.
#include <string>

#include "common/format.h"
#include "engine/text.h"
#include "game/end_screen.h"
#include "game/hints.h"
#include "game/scoreboard.h"
#include "game/veil.h"

namespace game {
namespace {

constexpr engine::Color markColor{255, 215, 0, 255};
constexpr engine::Color reasonColor{255, 160, 120, 255};
constexpr int rowHeight = 18;
constexpr int firstBaselineY = endScreenSpareBaselineY + 40;

std::string tableRow(const TableRow& row) {
    return quell::Format("%4lld   %-3s   %6lld", static_cast<long long>(row.rank),
                         row.initials.c_str(), static_cast<long long>(row.kills));
}

void drawEntry(const InitialsEntry& entry, engine::Image& screen) {
    DrawCentredLine(screen, "Your game makes the table! Your initials:", firstBaselineY);
    constexpr int letterGap = 28;
    const int left = screenWidth / 2 - letterGap;
    for (size_t place = 0; place < initialsLength; ++place) {
        const int x = left + static_cast<int>(place) * letterGap - 3;
        const bool current = place == entry.place;
        const engine::Color color = current ? markColor : veilTextColor;
        engine::DrawText(screen, std::string(1, entry.letters[place]), x,
                         firstBaselineY + 2 * rowHeight, color);
        if (current) {
            engine::DrawText(screen, "-", x, firstBaselineY + 3 * rowHeight, markColor);
        }
    }
    DrawCentredLine(screen, InitialsHint(), firstBaselineY + 5 * rowHeight);
}

// The table, or why there is none; returns the baseline of the row below it. With no table and a
// line of why the game was not sent, that line says enough.
int drawTable(const Scoreboard& board, engine::Image& screen) {
    if (!board.table) {
        if (!board.line.empty()) {
            return firstBaselineY;
        }
        DrawCentredLine(screen, "The table could not be read", firstBaselineY);
        return firstBaselineY + rowHeight;
    }
    if (board.table->empty()) {
        DrawCentredLine(screen, "The table is empty", firstBaselineY);
        return firstBaselineY + rowHeight;
    }
    DrawCentredLine(screen, "Rank   Who    Kills", firstBaselineY);
    int y = firstBaselineY + rowHeight;
    for (const TableRow& row : *board.table) {
        const bool ours = board.placed && board.placed->entry == row.entry;
        DrawCentredLine(screen, tableRow(row), y, ours ? markColor : veilTextColor);
        y += rowHeight;
    }
    return y + rowHeight / 2;
}

}  // namespace

void DrawScoreboard(const Scoreboard& board, engine::Image& screen) {
    switch (board.phase) {
        case ScorePhase::Playing:
            return;
        case ScorePhase::Entering:
            drawEntry(board.entry, screen);
            return;
        case ScorePhase::Sending:
            DrawCentredLine(screen, "Sending the game to the scoreboard...", firstBaselineY);
            return;
        case ScorePhase::Shown:
            break;
    }
    int y = drawTable(board, screen);
    if (board.placed && board.placed->rank > static_cast<int64_t>(tableRowsShown)) {
        DrawCentredLine(screen,
                        quell::Format("Your game: rank %lld, %lld orcs killed",
                                      static_cast<long long>(board.placed->rank),
                                      static_cast<long long>(board.placed->kills)),
                        y, markColor);
        y += rowHeight;
    }
    if (!board.line.empty()) {
        DrawCentredLine(screen, board.line, y, reasonColor);
        y += rowHeight;
    }
    if (board.table && !board.table->empty()) {
        DrawCentredLine(screen, WatchTopHint(), y);
    }
}

}  // namespace game
