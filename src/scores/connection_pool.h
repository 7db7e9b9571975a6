// Database connections kept for the next request: a request takes one (or a new one is opened)
// and gives it back when it is done, unless it broke on the way.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "common/error.h"

namespace scores {

template <typename Connection>
class ConnectionPool {
  public:
    using Opener = std::function<quell::Result<std::unique_ptr<Connection>>()>;

    explicit ConnectionPool(Opener open) : open_(std::move(open)) {}

    // An idle connection, or a new one.
    quell::Result<std::unique_ptr<Connection>> Take() {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            if (!idle_.empty()) {
                auto connection = std::move(idle_.back());
                idle_.pop_back();
                return connection;
            }
        }
        return open_();
    }

    void GiveBack(std::unique_ptr<Connection> connection) {
        const std::lock_guard<std::mutex> hold(lock_);
        idle_.push_back(std::move(connection));
    }

    // Closes every idle connection: the next requests open new ones.
    void Drop() {
        std::vector<std::unique_ptr<Connection>> dropped;
        const std::lock_guard<std::mutex> hold(lock_);
        dropped.swap(idle_);
    }

  private:
    Opener open_;
    std::mutex lock_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace scores
