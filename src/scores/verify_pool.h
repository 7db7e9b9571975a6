// Playing sent replays again with the game's own rules code, on one worker thread per core behind
// a bounded queue: a burst of submissions waits its turn or is turned away at once, never piles up
// without end, and the threads that answer other requests are never the ones that play.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "replay/replay_file.h"

namespace scores {

// What playing a replay again gave.
struct Verification {
    bool sameGame = false;
    std::string reason;  // why not, in words, when it is not the recorded game
};

// The replay played again as `quellbrook --replay FILE --verify` plays it, from the art in the
// working folder.
Verification VerifyReplay(const replay::Replay& recorded);

class VerifyPool {
  public:
    VerifyPool(size_t workers, size_t queueCapacity);
    // Plays every replay already queued, then ends the workers.
    ~VerifyPool();
    VerifyPool(const VerifyPool&) = delete;
    VerifyPool& operator=(const VerifyPool&) = delete;

    // The verification to wait for, or nothing when the queue is full.
    std::optional<std::future<Verification>> Submit(replay::Replay recorded);


  private:
    struct Job {
        replay::Replay recorded;
        std::promise<Verification> verdict;
    };
    void work();

    size_t queueCapacity_;
    std::mutex lock_;
    std::condition_variable queued_;
    std::deque<Job> jobs_;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace scores
