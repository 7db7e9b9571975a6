/*
 * Wires a Scoreboard and a RateLimit into a cpp-httplib server. SetUpServer sets socket, thread,
 * size and timeout limits and checks the rate limit before routing on each POST. It then routes
 * the API paths to the board's methods, gives the library's own refusals a JSON body and may mount
 * a web folder. Every handler's answer goes out through send, which turns an Answer into a status,
 * an optional Retry-After header and a JSON body.
 */
#include "scores/http_api.h"

namespace scores {
namespace {

// Seconds a read or a write on a connection may wait before the library gives up on it.
constexpr time_t readTimeoutSeconds = 10;
constexpr time_t writeTimeoutSeconds = 10;
// After this many requests on one kept-alive connection, the connection is closed and the client
// must open a new one.
constexpr size_t keepAliveRequests = 100;

void send(httplib::Response& response, const Answer& answer) {
    response.status = answer.status;
    // Only a positive wait becomes a Retry-After header; 0 means no header.
    if (answer.retryAfterSeconds > 0) {
        response.set_header("Retry-After", std::to_string(answer.retryAfterSeconds));
    }
    response.set_content(answer.body.dump(), "application/json");
}

bool isLoopback(const std::string& address) {
    // Covers IPv4 loopback, IPv6 loopback and IPv4 loopback as seen through an IPv4-mapped IPv6
    // socket.
    return address.starts_with("127.") || address == "::1" || address == "::ffff:127.0.0.1";
}

// The address a request comes from. Behind a web server on the same machine, that is the last
// address the web server put in X-Forwarded-For; nobody else is believed about it.
std::string clientAddress(const httplib::Request& request) {
    // The header counts only when the peer is on this machine, so a client that connects directly
    // cannot choose the address it is limited under.
    if (isLoopback(request.remote_addr) && request.has_header("X-Forwarded-For")) {
        const std::string forwarded = request.get_header_value("X-Forwarded-For");
        // Takes what follows the last comma, skipping leading spaces: "a, b" gives "b", and a
        // header with no comma is taken whole. A header of only spaces falls back to the socket's
        // address.
        const size_t comma = forwarded.rfind(',');
        const size_t start = forwarded.find_first_not_of(' ', comma == std::string::npos ? 0
                                                                                         : comma + 1);
        if (start != std::string::npos) {
            return forwarded.substr(start);
        }
    }
    return request.remote_addr;
}

// Returns nothing when the parameter is absent, so an empty value such as "initials=" stays
// distinct from no value.
std::optional<std::string> parameter(const httplib::Request& request, const char* name) {
    if (!request.has_param(name)) {
        return std::nullopt;
    }
    return request.get_param_value(name);
}

void routeApi(httplib::Server& server, Scoreboard& board) {
    server.Post("/api/games", [&board](const httplib::Request&, httplib::Response& response) {
        send(response, board.BeginGame());
    });
    server.Post(R"(/api/games/([^/]+)/result)",
                [&board](const httplib::Request& request, httplib::Response& response) {
                    const std::string type = request.get_header_value("Content-Type");
                    // A missing Content-Type is accepted. Any other type refuses the request with
                    // 400 before the board sees it.
                    if (!type.empty() && type != "application/octet-stream") {
                        send(response, {400, {{"error", "send the replay as "
                                                        "application/octet-stream"}}});
                        return;
                    }
                    // The span points into the request body, so it is valid only while TakeResult
                    // runs.
                    const auto* bytes = reinterpret_cast<const uint8_t*>(request.body.data());
                    const SentResult result{.game = request.matches[1],
                                            .initials = parameter(request, "initials"),
                                            .replay = {bytes, request.body.size()}};
                    send(response, board.TakeResult(result));
                });
    server.Get("/api/top", [&board](const httplib::Request& request, httplib::Response& response) {
        send(response, board.Top(parameter(request, "limit")));
    });
    server.Get(R"(/api/entries/([^/]+)/replay)",
               [&board](const httplib::Request& request, httplib::Response& response) {
                   auto replay = board.ReplayOf(request.matches[1]);
                   // ReplayOf gives either an Answer, sent as it is, or the replay's bytes.
                   if (auto* refused = std::get_if<Answer>(&replay)) {
                       send(response, *refused);
                       return;
                   }
                   const auto& bytes = std::get<std::vector<uint8_t>>(replay);
                   response.set_header("Content-Disposition",
                                       "attachment; filename=\"quellbrook-" +
                                           std::string(request.matches[1]) + ".replay\"");
                   response.set_content(reinterpret_cast<const char*>(bytes.data()),
                                        bytes.size(), "application/octet-stream");
               });
    server.Get("/health", [&board](const httplib::Request&, httplib::Response& response) {
        send(response, board.Health());
    });
}

// Refusals that the library makes itself (a body too large, a request it cannot parse, no route)
// get a JSON body as the API's own do.
httplib::Server::HandlerResponse explainError(const httplib::Request&,
                                              httplib::Response& response) {
    // A body that is already set means a handler has answered, and that answer is left alone.
    if (!response.body.empty()) {
        return httplib::Server::HandlerResponse::Unhandled;
    }
    // The 413 text agrees with maxBodyBytes, 1 << 20.
    const char* reason = response.status == 413   ? "the body is larger than 1 MiB"
                         : response.status == 404 ? "not found"
                         : response.status == 405 ? "method not allowed"
                         : response.status >= 500 ? "the server failed to answer"
                                                  : "malformed request";
    response.set_content(nlohmann::json{{"error", reason}}.dump(), "application/json");
    return httplib::Server::HandlerResponse::Handled;
}

}  // namespace

quell::Status SetUpServer(httplib::Server& server, Scoreboard& board, RateLimit& limit,
                          const std::string& webFolder, size_t threads) {
    // Not the library's SO_REUSEPORT: a second server started on a port in use must fail, not
    // share the port's connections with the first.
    server.set_socket_options([](socket_t socket) {
        const int yes = 1;
        // SO_REUSEADDR lets a restarted server bind while the old connections are still closing.
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // The library calls this to make its request pool; `threads` sets how many requests run at
    // once.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // An answer leaves in more than one write (headers, then body): without this, each small
    // answer on a kept-alive connection waits for the client's delayed acknowledgement, some 40 ms.
    server.set_tcp_nodelay(true);
    server.set_payload_max_length(maxBodyBytes);
    server.set_read_timeout(readTimeoutSeconds, 0);
    server.set_write_timeout(writeTimeoutSeconds, 0);
    server.set_keep_alive_max_count(keepAliveRequests);
    server.set_pre_routing_handler(
        [&limit](const httplib::Request& request, httplib::Response& response) {
            // Only POST requests count against the limit; GET requests are never held back.
            if (request.method != "POST") {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            // The limit is kept per address from clientAddress, so behind a local web server each
            // client has its own count.
            const int wait = limit.SecondsToWait(clientAddress(request));
            if (wait == 0) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            // The wait goes out both as the 429 status and as the Retry-After header.
            Answer answer{429, {{"error", "too many requests from this address"}}, wait};
            send(response, answer);
            return httplib::Server::HandlerResponse::Handled;
        });
    server.set_error_handler(httplib::Server::HandlerWithResponse(explainError));
    routeApi(server, board);
    // Setup fails when the folder cannot be mounted. The API routes are already registered by
    // then.
    if (!webFolder.empty() && !server.set_mount_point("/", webFolder)) {
        return quell::Fail("the web folder " + webFolder + " cannot be served: not a folder");
    }
    return {};
}

}  // namespace scores
