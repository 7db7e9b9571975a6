// The scoreboard's rules, apart from HTTP: a game begins with a fresh ID and its start time; an
// entry is taken only for a game begun here and not sent yet, with initials of 1-3 of A-Z and
// 0-9, and a replay of these rules, no longer than the longest game taken, that took at least its
// own length to play and plays again to exactly what it claims. Each answer is the HTTP status and
// the JSON body the API sends.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>
#include <atomic>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "scores/served_rules.h"
#include "scores/store.h"
#include "scores/verify_pool.h"

namespace scores {

// A replay's ticks are capped so that no submission takes a worker for long: an hour of play.
inline constexpr uint32_t maxGameTicks = 60 * 60 * 60;
// A game ID lasts long enough for the longest game and its pauses.
inline constexpr int64_t gameLifetimeMs = 3 * 60 * 60 * 1000;
// What the network may take off a game's time between its start and its result.
inline constexpr int64_t networkLeewayMs = 2000;
// How long to wait before asking again when the verifiers or the database are busy.
inline constexpr int retryVerifiersSeconds = 2;
inline constexpr int retryDatabaseSeconds = 5;

struct Answer {
    int status = 200;
    nlohmann::json body;
    int retryAfterSeconds = 0;  // sent as Retry-After when above 0
};

// A result as sent: the game's ID from the path, the initials from the query, the body.
struct SentResult {
    std::string game;
    std::optional<std::string> initials;
    std::span<const uint8_t> replay;
};

class Scoreboard {
  public:
    Scoreboard(Store& store, VerifyPool& verifiers, ServedRules rules)
        : store_(store), verifiers_(verifiers), rules_(std::move(rules)) {}

    // Both take the time from the store's clock.
    Answer BeginGame();
    Answer TakeResult(const SentResult& result);
    // `limit` as sent in the query, when it was.
    Answer Top(const std::optional<std::string>& limit);
    // The replay of an entry, or the answer that says why there is none.
    std::variant<std::vector<uint8_t>, Answer> ReplayOf(const std::string& entry);
    Answer Health();

  private:
    // The answer for a database that does not answer; logs one line when it stops answering.
    Answer unavailable(const quell::Error& error);
    void answered();

    Store& store_;
    VerifyPool& verifiers_;
    ServedRules rules_;
    std::atomic<bool> storeDown_ = false;
};

// Whether `initials` are 1-3 characters of A-Z and 0-9.
bool ValidInitials(const std::string& initials);

// "2026-12-18T01:11:04Z".
std::string IsoDate(int64_t ms);

}  // namespace scores
