// The scoreboard over HTTP/1.1 (cpp-httplib): the routes of the API, the limits every request
// meets before its handler runs (sizes, timeouts, the rate limit for requests that send
// something), JSON errors for every refusal, and the browser build's files when asked for.
#pragma once

#include <string>

#include <httplib.h>

#include "scores/rate_limit.h"
#include "scores/scoreboard.h"

namespace scores {

// The largest body taken: a replay of the longest game is a few kilobytes.
inline constexpr size_t maxBodyBytes = 1u << 20;

// Sets the server's limits and routes. `webFolder`, when not empty, is served at "/", and nothing
// outside it. `threads`: how many requests are answered at once.
quell::Status SetUpServer(httplib::Server& server, Scoreboard& board, RateLimit& limit,
                          const std::string& webFolder, size_t threads);

}  // namespace scores
