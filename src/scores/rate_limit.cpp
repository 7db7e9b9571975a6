#include "scores/rate_limit.h"

#include <algorithm>
#include <cmath>

namespace scores {
namespace {

// Past this many addresses, the buckets that have filled again are forgotten: memory stays
// bounded whatever addresses a crowd comes from.
constexpr size_t maxBuckets = 100000;

}  // namespace

int RateLimit::SecondsToWait(const std::string& address, Clock::time_point now) {
    const std::lock_guard<std::mutex> hold(lock_);
    if (buckets_.size() >= maxBuckets) {
        forgetFullBuckets(now);
    }
    auto [place, added] = buckets_.try_emplace(address, Bucket{burst_, now});
    Bucket& bucket = place->second;
    const double minutes = std::chrono::duration<double>(now - bucket.filled).count() / 60;
    bucket.tokens = std::min(burst_, bucket.tokens + minutes * perMinute_);
    bucket.filled = now;
    if (bucket.tokens >= 1) {
        bucket.tokens -= 1;
        return 0;
    }
    return static_cast<int>(std::ceil((1 - bucket.tokens) * 60 / perMinute_));
}

void RateLimit::forgetFullBuckets(Clock::time_point now) {
    for (auto place = buckets_.begin(); place != buckets_.end();) {
        const double minutes =
            std::chrono::duration<double>(now - place->second.filled).count() / 60;
        if (place->second.tokens + minutes * perMinute_ >= burst_) {
            place = buckets_.erase(place);
        } else {
            ++place;
        }
    }
    // Each scan frees at least half the table, so that a crowd of new addresses pays for one
    // scan with many requests rather than scanning at each.
    if (buckets_.size() >= maxBuckets / 2) {
        buckets_.clear();  // a crowd this large is limited by the verifiers' queue alone
    }
}

}  // namespace scores
