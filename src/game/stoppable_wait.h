// Start-up's wait for the art it reads on a thread of its own, cut short when the player asks the
// game to stop (a signal: there is no window to close yet). The thread is then left to finish
// alone, since a read held up by a slow disk cannot be called back, and the process ends without
// waiting for it.
#pragma once

#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

#include "engine/stop_request.h"

namespace game {

// How often a wait looks for a stop: well within the second a stop may take.
inline constexpr std::chrono::milliseconds stopLookInterval{50};

// Runs `task` on a thread of its own whose result nobody has to wait for: unlike std::async's,
// this future does not block when it is dropped. The result is ready once the thread has ended,
// its thread-local objects destroyed, as after a join.
template <typename Task>
std::future<std::invoke_result_t<Task>> RunOnOwnThread(Task task) {
    std::packaged_task<std::invoke_result_t<Task>()> packaged(std::move(task));
    auto result = packaged.get_future();
    std::thread([work = std::move(packaged)]() mutable { work.make_ready_at_thread_exit(); })
        .detach();
    return result;
}

// The future's value, or nothing when a stop is asked for before it is ready. A deferred task
// runs here, in turn, and is not cut short.
template <typename T>
std::optional<T> WaitUnlessStopped(std::future<T>& future) {
    while (future.wait_for(stopLookInterval) == std::future_status::timeout) {
        if (engine::StopRequested()) {
            return std::nullopt;
        }
    }
    return future.get();
}

}  // namespace game
