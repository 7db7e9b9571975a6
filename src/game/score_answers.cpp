/*
 * Turns the scoreboard's HTTP answers into checked values. A helper first demands the expected
 * status and JSON that parses, then each reader checks the shape field by field and fails with one
 * shared message on any mismatch. Failures that are not about shape go through ReasonOf, which
 * passes server text through ShownText. Table initials pass through ShownInitials, so no server
 * byte reaches the screen or a URL unfiltered.
 */
#include "game/score_answers.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/format.h"
#include "game/initials_entry.h"

namespace game {
namespace {

using nlohmann::json;

// The answer's JSON when it came with `status`; the failure says what was wrong.
quell::Result<json> jsonOf(const HttpAnswer& answer, long status) {
    // Any other status, including 0 when no answer came, fails with ReasonOf's line rather than a
    // parse error.
    if (answer.status != status) {
        return quell::Fail(ReasonOf(answer));
    }
    // Parsed without exceptions: a body that is not JSON gives a discarded value instead of
    // throwing.
    json parsed = json::parse(answer.body, nullptr, false);
    if (parsed.is_discarded()) {
        return quell::Fail(std::string("the scoreboard's answer is not JSON"));
    }
    return parsed;
}

// Only a JSON integer counts: a missing key, a string or a float such as 3.0 gives false and
// leaves `into` as it was.
bool wholeNumber(const json& object, const char* key, int64_t& into) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) {
        return false;
    }
    into = found->get<int64_t>();
    return true;
}

// Exactly 32 hexadecimal digits of either case, since the ID is later put into a request path.
bool isGameId(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

const std::string wrongShape = "the scoreboard's answer is not what the game asked for";

}  // namespace

quell::Result<std::string> ReadGameStarted(const HttpAnswer& answer) {
    auto parsed = jsonOf(answer, 201);
    if (!parsed) {
        return quell::Fail(parsed.error());
    }
    if (!parsed->is_object() || !parsed->contains("game") || !(*parsed)["game"].is_string() ||
        !isGameId((*parsed)["game"].get<std::string>())) {
        return quell::Fail(wrongShape);
    }
    return (*parsed)["game"].get<std::string>();
}

quell::Result<Placed> ReadPlaced(const HttpAnswer& answer) {
    auto parsed = jsonOf(answer, 201);
    if (!parsed) {
        return quell::Fail(parsed.error());
    }
    Placed placed;
    if (!parsed->is_object() || !wholeNumber(*parsed, "entry", placed.entry) ||
        !wholeNumber(*parsed, "rank", placed.rank) || !wholeNumber(*parsed, "kills", placed.kills)) {
        return quell::Fail(wrongShape);
    }
    return placed;
}

quell::Result<std::vector<TableRow>> ReadTable(const HttpAnswer& answer) {
    auto parsed = jsonOf(answer, 200);
    if (!parsed) {
        return quell::Fail(parsed.error());
    }
    if (!parsed->is_array()) {
        return quell::Fail(wrongShape);
    }
    std::vector<TableRow> rows;
    for (const json& item : *parsed) {
        // Rows past tableRowsShown are not even checked: of 12 rows, the first 10 are read and the
        // last 2 are ignored, whatever they hold.
        if (rows.size() == tableRowsShown) {
            break;
        }
        TableRow row;
        // One malformed row among those read fails the whole table, so a partial table is never
        // returned.
        if (!item.is_object() || !wholeNumber(item, "rank", row.rank) ||
            !wholeNumber(item, "kills", row.kills) || !wholeNumber(item, "entry", row.entry) ||
            !item.contains("initials") || !item["initials"].is_string()) {
            return quell::Fail(wrongShape);
        }
        row.initials = ShownInitials(item["initials"].get<std::string>());
        rows.push_back(std::move(row));
    }
    return rows;
}

SendVerdict VerdictOf(const HttpAnswer& answer) {
    switch (answer.status) {
        case 201:
            return SendVerdict::Taken;
        case 400:
        case 409:
        case 413:
        case 422:
            return SendVerdict::Refused;
        case 404:
            return SendVerdict::NeedsNewGame;
        default:
            return SendVerdict::Later;
    }
}

std::string ReasonOf(const HttpAnswer& answer) {
    if (answer.tooLarge) {
        return "the scoreboard's answer is too large";
    }
    // Status 0 means no HTTP answer came. The transport's failure text is cut and filtered like
    // server text, prefix included in the limit.
    if (answer.status == 0) {
        return ShownText("cannot reach the scoreboard: " + answer.failure, longestReason);
    }
    const json parsed = json::parse(answer.body, nullptr, false);
    if (parsed.is_object() && parsed.contains("error") && parsed["error"].is_string()) {
        return ShownText(parsed["error"].get<std::string>(), longestReason);
    }
    // A body with no string "error", such as a plain page sent with status 503, gives "the
    // scoreboard answered 503".
    return quell::Format("the scoreboard answered %ld", answer.status);
}

std::string ShownText(std::string_view text, size_t longest) {
    std::string shown;
    for (const char c : text.substr(0, longest)) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte >= 0x20 && byte < 0x7f ? c : '?';
    }
    return shown;
}

std::string ShownInitials(std::string_view text) {
    std::string shown;
    for (const char c : text.substr(0, initialsLength)) {
        shown += initialsAlphabet.find(c) != std::string_view::npos ? c : '?';
    }
    return shown;
}

}  // namespace game
