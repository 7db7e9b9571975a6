// What the scoreboard answers, read as values the game can rely on whatever came: a game's ID,
// the place a sent game took, the table, and the one line that tells the player why not. Nothing
// a server sends is drawn or put into a URL before it is checked here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "game/http_worker.h"

namespace game {

// The table's rows the end screen shows, and the most a table answer may bring.
inline constexpr size_t tableRowsShown = 10;
inline constexpr size_t largestTableAnswer = 64 * 1024;
inline constexpr size_t largestJsonAnswer = 16 * 1024;
// A replay downloaded: the server takes none larger than 1 MiB.
inline constexpr size_t largestReplayAnswer = 1024 * 1024 + 4096;
// The longest reason a line shows, in characters.
inline constexpr size_t longestReason = 120;

struct TableRow {
    int64_t rank = 0;
    std::string initials;  // only letters the font has (ShownInitials)
    int64_t kills = 0;
    int64_t entry = 0;

    bool operator==(const TableRow&) const = default;
};

// Where a sent game went on the table.
struct Placed {
    int64_t entry = 0;
    int64_t rank = 0;
    int64_t kills = 0;

    bool operator==(const Placed&) const = default;
};

// What becomes of a game sent: taken, refused for good (it is not sent again), or to be tried
// later (the server could not be reached, was busy or failed, or its answer could not be read).
enum class SendVerdict { Taken, Refused, Later, NeedsNewGame };

// The game ID of a "201 {"game": ID}" answer: 32 hexadecimal digits, nothing else.
quell::Result<std::string> ReadGameStarted(const HttpAnswer& answer);

// The place of a "201 {"entry", "rank", "kills"}" answer.
quell::Result<Placed> ReadPlaced(const HttpAnswer& answer);

// The rows of a "200 [...]" table answer, at most tableRowsShown, in the server's order.
quell::Result<std::vector<TableRow>> ReadTable(const HttpAnswer& answer);

// What the answer to a sent game means for the game kept: 201 taken; 400, 409, 413 and 422
// refused; 404 (the game's ID unknown or expired) asks for a new game; anything else later.
SendVerdict VerdictOf(const HttpAnswer& answer);

// Why the request did not give what it asked for, in one line: the server's "error" when it gave
// one, else its status, else why no answer came.
std::string ReasonOf(const HttpAnswer& answer);

// Text from a server made safe to draw: bytes outside printable ASCII become '?', and it is cut
// to `longest` characters.
std::string ShownText(std::string_view text, size_t longest);

// Initials from a server as the table draws them: A-Z and 0-9 kept, anything else '?', at most 3.
std::string ShownInitials(std::string_view text);

}  // namespace game
