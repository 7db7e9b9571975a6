/*
 * Runs the scoreboard's requests with libcurl on the worker's own thread. Submit queues a request
 * and counts it in flight. run picks whichever queued request is due soonest, releases the lock
 * while perform makes the transfer, then appends the answer. TakeAnswers hands the collected
 * answers to the game and lowers the in-flight count by as many. The destructor sets stopping_ to
 * end the loop and giveUp_ to cut short a transfer already under way.
 */
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "game/http_worker.h"

namespace game {
namespace {

// What one transfer collects, and what stops it.
struct Transfer {
    std::string body;
    size_t largest = 0;
    bool tooLarge = false;
    const std::atomic<bool>* stopping = nullptr;
};

// libcurl's write callback. It refuses any piece that would carry the body past largest: with
// largest 1000, 900 bytes held and 200 arriving, the transfer stops. curl then reports a write
// error, which perform turns into "too large" because tooLarge is checked before the result code.
size_t takeBody(char* data, size_t size, size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const size_t bytes = size * count;
    if (transfer.body.size() + bytes > transfer.largest) {
        transfer.tooLarge = true;
        return 0;  // ends the transfer: an endless or oversized answer costs no more memory
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// libcurl's progress callback; a nonzero return makes libcurl abort the transfer, so giveUp_ ends
// a request in flight instead of leaving it to run to its timeout.
int stopWhenAsked(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(context)->stopping->load() ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

}  // namespace

HttpWorker::HttpWorker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);  // before the thread: not thread-safe everywhere
    thread_ = std::thread([this] { run(); });
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    // giveUp_ is atomic and set outside the lock, because the transfer reads it from its callback
    // while the worker holds no lock.
    giveUp_ = true;
    wake_.notify_all();
    thread_.join();
}

void HttpWorker::Submit(HttpRequest request) {
    {
        std::lock_guard guard(lock_);
        requests_.push_back(std::move(request));
        ++inFlight_;
    }
    wake_.notify_all();
}

std::vector<HttpAnswer> HttpWorker::TakeAnswers() {
    std::unique_lock guard(lock_, std::try_to_lock);
    if (!guard.owns_lock()) {
        return {};  // the worker is handing one over: the next tick takes it
    }
    std::vector<HttpAnswer> taken;
    taken.swap(answers_);
    // inFlight_ counts a request from Submit until its answer is taken here, so Pending includes
    // answers that have come but are not taken yet.
    inFlight_ -= taken.size();
    return taken;
}

size_t HttpWorker::Pending() {
    std::lock_guard guard(lock_);
    return inFlight_;
}

void HttpWorker::run() {
    std::unique_lock guard(lock_);
    // stopping_ is checked only between requests, so queued requests not yet started are dropped
    // when the worker stops.
    while (!stopping_) {
        if (requests_.empty()) {
            wake_.wait(guard);
            continue;
        }
        // The request due first; a later one does not hold up one due now.
        const auto due = std::min_element(
            requests_.begin(), requests_.end(),
            [](const HttpRequest& a, const HttpRequest& b) { return a.notBefore < b.notBefore; });
        if (due->notBefore > std::chrono::steady_clock::now()) {
            // A Submit also wakes this wait, so a newly queued request due sooner is picked up
            // instead of waiting out the later deadline.
            wake_.wait_until(guard, due->notBefore);
            continue;
        }
        const HttpRequest request = std::move(*due);
        requests_.erase(due);
        // The lock is released during the transfer so that Submit, TakeAnswers and Pending never
        // wait on the network.
        guard.unlock();
        HttpAnswer answer = perform(request);
        guard.lock();
        answers_.push_back(std::move(answer));
    }
}

HttpAnswer HttpWorker::perform(const HttpRequest& request) {
    HttpAnswer answer{.tag = request.tag};
    const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        answer.failure = "the network library could not start";
        return answer;
    }
    Transfer transfer{.largest = request.largestAnswer, .stopping = &giveUp_};
    char error[CURL_ERROR_SIZE] = {};
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    // Only the web's own protocols, also after a redirect, which the game does not follow anyway.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // NOSIGNAL keeps libcurl from using signals for its timeouts, which a thread other than the
    // main one needs.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(requestTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(requestTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, takeBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    // Without this, libcurl never calls the progress callback and giveUp_ could not stop a
    // transfer.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, stopWhenAsked);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    curl_slist* headers = nullptr;
    if (request.post) {
        headers = curl_slist_append(headers, "Content-Type: application/octet-stream");
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // libcurl does not copy POSTFIELDS; the body lives in run's local request until perform
        // returns.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    }
    const CURLcode result = curl_easy_perform(handle);
    curl_slist_free_all(headers);
    if (transfer.tooLarge) {
        answer.tooLarge = true;
        answer.failure = "the answer is too large";
    } else if (result != CURLE_OK) {
        // The error buffer holds libcurl's detailed message when it wrote one; otherwise the
        // generic text for the code is used.
        answer.failure = error[0] != '\0' ? error : curl_easy_strerror(result);
    } else {
        // A status such as 404 or 500 still counts as an answer: it comes back with its status,
        // its body and no failure text.
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &answer.status);
        answer.body = std::move(transfer.body);
    }
    return answer;
}

}  // namespace game
