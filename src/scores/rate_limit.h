// How many requests one address may make: a bucket of `burst` tokens per address, filled again at
// `perMinute` tokens a minute, each request taking one. Only the buckets live in memory, and only
// as long as they are not full again; nothing about an address is written anywhere.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace scores {

class RateLimit {
  public:
    using Clock = std::chrono::steady_clock;

    explicit RateLimit(double perMinute) : perMinute_(perMinute), burst_(perMinute) {}

    // 0 when the request may go ahead, else the whole seconds until it may.
    int SecondsToWait(const std::string& address, Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point filled;
    };
    void forgetFullBuckets(Clock::time_point now);

    double perMinute_;
    double burst_;
    std::mutex lock_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace scores
