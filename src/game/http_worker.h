// The scoreboard's requests, made on a thread of their own so that the frame loop never waits on
// the network: the game hands a request over and, in later ticks, takes the answers that have
// come. Each request gives up after 5 seconds and takes an answer of a bounded size; what cannot
// be had comes back as a failure with the reason. A desktop build makes them with libcurl
// (http and https only, https checked against the system's certificates).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace game {

inline constexpr std::chrono::milliseconds requestTimeout{5000};

struct HttpRequest {
    uint64_t tag = 0;        // the caller's, given back with the answer
    bool post = false;       // POST, else GET
    std::string url;
    std::string body;        // sent as application/octet-stream when not empty
    size_t largestAnswer = 0;
    // Not sent before this time: a kept game waits as long as it lasted (score_outbox.h).
    std::chrono::steady_clock::time_point notBefore{};
};

struct HttpAnswer {
    uint64_t tag = 0;
    long status = 0;      // the HTTP status; 0 when no answer came
    std::string body;
    std::string failure;  // why no answer came (unreachable, timed out, too large); empty when one did
    bool tooLarge = false;  // the answer went beyond the request's largestAnswer
};

class HttpWorker {
  public:
    HttpWorker();
    ~HttpWorker();  // gives up the requests in flight at once and joins the thread
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void Submit(HttpRequest request);
    // The answers that have come since the last call; never waits.
    std::vector<HttpAnswer> TakeAnswers();
    // Requests handed over and not answered yet.
    size_t Pending();

  private:
    void run();
    HttpAnswer perform(const HttpRequest& request);

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<HttpRequest> requests_;
    std::vector<HttpAnswer> answers_;
    size_t inFlight_ = 0;
    bool stopping_ = false;
    std::atomic<bool> giveUp_{false};  // read by a transfer in flight, which it ends
    std::thread thread_;
};

}  // namespace game
