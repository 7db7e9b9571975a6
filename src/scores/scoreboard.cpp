/*
 * Applies the scoreboard's rules over a Store and a VerifyPool and turns each request into an
 * Answer. After each store call, a failure goes through unavailable() to a 503 with Retry-After,
 * and a success goes through answered(). Together these two keep storeDown_, so the log gets one
 * line when the database stops answering and one when it comes back. TakeResult orders its checks
 * from cheapest to dearest, so the verifiers replay a game only after the store, the replay's
 * format and its timing have all accepted it.
 */
#include "scores/scoreboard.h"

#include <charconv>
#include <ctime>

#include "common/format.h"
#include "engine/game_loop.h"
#include "engine/log.h"
#include "scores/game_id.h"

namespace scores {
namespace {

constexpr int defaultTopLimit = 10;
constexpr int maxTopLimit = 100;

Answer refusal(int status, const std::string& reason) {
    return {status, {{"error", reason}}};
}

// The tick count is widened before multiplying so the product cannot overflow 32 bits, and integer
// division rounds down.
int64_t playedMs(uint32_t ticks) {
    return static_cast<int64_t>(ticks) * 1000 / engine::TicksPerSecond;
}

// A whole number in [low, high] and nothing else, or nothing.
std::optional<int64_t> numberIn(const std::string& text, int64_t low, int64_t high) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses anything around the digits: "12" passes, while "12a", " 12" and "+12"
    // do not.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

nlohmann::json rowJson(const TableRow& row) {
    return {{"rank", row.rank},   {"initials", row.initials}, {"kills", row.kills},
            {"ticks", row.ticks}, {"date", IsoDate(row.dateMs)}, {"entry", row.entry}};
}

}  // namespace

bool ValidInitials(const std::string& initials) {
    if (initials.empty() || initials.size() > 3) {
        return false;
    }
    for (const char c : initials) {
        // Only ASCII capitals and digits pass: "AB1" does, while "ab" and "A-B" do not.
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

std::string IsoDate(int64_t ms) {
    // Milliseconds are truncated to whole seconds, and gmtime_r fills the local utc rather than a
    // shared static buffer.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(text, length);
}

Answer Scoreboard::unavailable(const quell::Error& error) {
    // exchange sets the flag and returns its old value in one atomic step, so among many failing
    // requests only the first one logs.
    if (!storeDown_.exchange(true)) {
        engine::Log("The database does not answer: %s", error.Text().c_str());
    }
    Answer answer = refusal(503, "the scores cannot be reached now; try again later");
    answer.retryAfterSeconds = retryDatabaseSeconds;
    return answer;
}

void Scoreboard::answered() {
    if (storeDown_.exchange(false)) {
        engine::Log("The database answers again");
    }
}

Answer Scoreboard::BeginGame() {
    const auto nowMs = store_.NowMs();
    if (!nowMs) {
        return unavailable(nowMs.error());
    }
    const std::string id = NewGameId();
    // Games begun more than gameLifetimeMs, three hours, before now are cleared by the same call,
    // which uses the store's clock like every time in this code.
    if (auto begun = store_.BeginGame(id, *nowMs, *nowMs - gameLifetimeMs); !begun) {
        return unavailable(begun.error());
    }
    answered();
    return {201, {{"game", id}, {"rules", rules_.identity.rules}, {"art", ArtText(rules_)}}};
}

Answer Scoreboard::TakeResult(const SentResult& result) {
    // The initials and the ID's shape are checked before the store is asked, so a malformed
    // request costs no database round trip.
    if (!result.initials || !ValidInitials(*result.initials)) {
        return refusal(400, "initials must be 1 to 3 characters of A-Z and 0-9");
    }
    if (!LooksLikeGameId(result.game)) {
        return refusal(404, "no such game");
    }
    const auto received = store_.NowMs();
    if (!received) {
        return unavailable(received.error());
    }
    const int64_t receivedMs = *received;
    auto begun = store_.FindGame(result.game);
    if (!begun) {
        return unavailable(begun.error());
    }
    answered();
    // Expiry is judged by the store's clock at receipt: a game begun at 0 ms is refused from
    // 10,800,001 ms on.
    if (!*begun || (*begun)->startedMs < receivedMs - gameLifetimeMs) {
        return refusal(404, "no such game, or it began too long ago");
    }
    if ((*begun)->sent) {
        return refusal(409, "this game has already sent its result");
    }
    auto recorded = replay::Decode(result.replay);
    if (!recorded) {
        return refusal(422, "the replay cannot be read: " + recorded.error().Text());
    }
    if (auto other = RefusalOf(*recorded, rules_)) {
        return refusal(422, *other);
    }
    // maxGameTicks is 216,000; a longer replay is refused before any verifier spends time on it.
    if (recorded->tickCount > maxGameTicks) {
        return refusal(422, quell::Format("the replay lasts %u ticks, longer than the %u the "
                                          "table takes",
                                          recorded->tickCount, maxGameTicks));
    }
    const int64_t elapsedMs = receivedMs - (*begun)->startedMs;
    // A result cannot arrive sooner than its game takes to play, less networkLeewayMs. For
    // example, a replay whose ticks come to 90 s of play is refused if fewer than 88 s have passed
    // since BeginGame.
    if (elapsedMs < playedMs(recorded->tickCount) - networkLeewayMs) {
        return refusal(422, quell::Format("the result came %.1f s after the game began, but "
                                          "the game lasts %.1f s",
                                          static_cast<double>(elapsedMs) / 1000,
                                          static_cast<double>(playedMs(recorded->tickCount)) /
                                              1000));
    }
    // Submit gives nothing when no verifier can take the job, and the client is then told to retry
    // in 2 s. Otherwise, get() waits for the verdict of the replay played again.
    auto verdict = verifiers_.Submit(*recorded);
    if (!verdict) {
        Answer busy = refusal(503, "every verifier is busy; try again shortly");
        busy.retryAfterSeconds = retryVerifiersSeconds;
        return busy;
    }
    const Verification verification = verdict->get();
    if (!verification.sameGame) {
        return refusal(422, verification.reason);
    }
    const NewEntry entry{.game = result.game,
                         .initials = *result.initials,
                         .kills = recorded->outcome.orcsKilled,
                         .ticks = recorded->tickCount,
                         .inputDigest = InputDigest(*recorded, rules_),
                         .replay = {result.replay.begin(), result.replay.end()},
                         .dateMs = receivedMs};
    auto added = store_.AddEntry(entry);
    if (!added) {
        return unavailable(added.error());
    }
    answered();
    // AddEntry's claim is the final word, because another request may have sent a result for this
    // game after FindGame was asked.
    switch (added->claim) {
    case Claim::UnknownGame:
        return refusal(404, "no such game, or it began too long ago");
    case Claim::AlreadySent:
        return refusal(409, "this game has already sent its result");
    case Claim::SameGameShown:
        return refusal(409, quell::Format("this very game is on the table already, as entry %lld",
                                          static_cast<long long>(added->entry)));
    case Claim::Added:
        break;
    }
    return {201, {{"entry", added->entry}, {"rank", added->rank}, {"kills", entry.kills}}};
}

Answer Scoreboard::Top(const std::optional<std::string>& limit) {
    // A missing limit means 10. A given one must be 1 to 100, so "0", "101" and "ten" are answered
    // with 400.
    std::optional<int64_t> count = defaultTopLimit;
    if (limit) {
        count = numberIn(*limit, 1, maxTopLimit);
    }
    if (!count) {
        return refusal(400, quell::Format("limit must be a number from 1 to %d", maxTopLimit));
    }
    auto rows = store_.Top(static_cast<int>(*count));
    if (!rows) {
        return unavailable(rows.error());
    }
    answered();
    nlohmann::json table = nlohmann::json::array();
    for (const auto& row : *rows) {
        table.push_back(rowJson(row));
    }
    return {200, std::move(table)};
}

std::variant<std::vector<uint8_t>, Answer> Scoreboard::ReplayOf(const std::string& entry) {
    // An ID that is not a whole number of at least 1, such as "0" or "x", is answered with 404
    // like an unknown entry, without asking the store.
    const auto id = numberIn(entry, 1, INT64_MAX);
    if (!id) {
        return refusal(404, "no such entry");
    }
    auto replay = store_.ReplayOf(*id);
    if (!replay) {
        return unavailable(replay.error());
    }
    answered();
    if (!*replay) {
        return refusal(404, "no such entry");
    }
    return std::move(**replay);
}

Answer Scoreboard::Health() {
    if (auto checked = store_.Check(); !checked) {
        return unavailable(checked.error());
    }
    answered();
    return {200, {{"status", "ok"}}};
}

}  // namespace scores
