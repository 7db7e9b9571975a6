/*
 * Plays replays again away from the request threads. Submit queues a job holding a promise under
 * lock_ and returns that promise's future. Each worker thread waits on queued_, takes the oldest
 * job and fulfils its promise with VerifyReplay's verdict, or with a refusal when playing throws.
 * The destructor sets ending_, wakes every worker and joins them, and the workers keep taking jobs
 * until the queue is empty.
 */
#include "scores/verify_pool.h"

#include "engine/log.h"
#include "game/replay_verify.h"

namespace scores {

Verification VerifyReplay(const replay::Replay& recorded) {
    using Kind = game::RecordingCheck::Kind;
    const game::RecordingCheck check = game::CheckRecording(recorded);
    // Every check kind except Same becomes a refusal whose reason is a prefix for that kind
    // followed by the check's own reason.
    switch (check.kind) {
    case Kind::GameCannotStart:
        return {false, "the game cannot start here: " + check.reason};
    case Kind::OtherIdentity:
        return {false, "the replay is of another game: " + check.reason};
    case Kind::CannotPlay:
        return {false, "the replay cannot be played: " + check.reason};
    case Kind::Differs:
        return {false, "the replay is not the game it claims: " + check.reason};
    case Kind::Same:
        break;
    }
    return {true, {}};
}

VerifyPool::VerifyPool(size_t workers, size_t queueCapacity) : queueCapacity_(queueCapacity) {
    for (size_t i = 0; i < workers; ++i) {
        threads_.emplace_back([this] { work(); });
    }
}

VerifyPool::~VerifyPool() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        ending_ = true;
    }
    queued_.notify_all();
    for (auto& thread : threads_) {
        thread.join();
    }
}

std::optional<std::future<Verification>> VerifyPool::Submit(replay::Replay recorded) {
    std::future<Verification> verdict;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        // A full queue, or a pool being destroyed, refuses at once. The bound counts only jobs
        // still waiting, because a worker removes a job before playing it.
        if (jobs_.size() >= queueCapacity_ || ending_) {
            return std::nullopt;
        }
        jobs_.push_back({std::move(recorded), {}});
        verdict = jobs_.back().verdict.get_future();
    }
    queued_.notify_one();
    return verdict;
}

void VerifyPool::work() {
    // Each game played again logs its start-up and its end; a server has nothing to tell from them.
    const engine::MuteThisThread quiet;
    while (true) {
        Job job;
        {
            std::unique_lock<std::mutex> hold(lock_);
            // The predicate guards against spurious wakeups. A worker returns only when ending_ is
            // set and the queue is empty, so jobs queued before the destructor still get a
            // verdict.
            queued_.wait(hold, [this] { return ending_ || !jobs_.empty(); });
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // A replay that makes the game run out of memory is refused, not the end of the server.
        try {
            job.verdict.set_value(VerifyReplay(job.recorded));
        } catch (const std::exception& failure) {
            job.verdict.set_value(
                {false, std::string("the replay cannot be played: ") + failure.what()});
        }
    }
}

}  // namespace scores
