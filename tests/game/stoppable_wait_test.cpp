// Start-up's wait for the art: it hands back what the thread made, and a stop signal ends it even
// while the thread is held up for good. The stop is process-wide, so this binary has one test.
#include "game/stoppable_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <future>

#include "engine/stop_request.h"

namespace {

TEST(StoppableWait, GivesTheResultAndEndsOnAStopSignalWhileTheWorkIsHeldUp) {
    engine::CatchStopSignals();
    auto quick = game::RunOnOwnThread([] { return 7; });
    EXPECT_EQ(game::WaitUnlessStopped(quick), 7);

    std::promise<void> release;
    auto held = game::RunOnOwnThread([gate = release.get_future()]() mutable {
        gate.wait();  // a read that does not come back
        return 0;
    });
    ASSERT_FALSE(engine::StopRequested());
    std::raise(SIGTERM);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(game::WaitUnlessStopped(held), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(engine::StopRequested());
    release.set_value();
    held.wait();
}

}  // namespace
