#include "engine/frame_rates.h"

#include "engine/frame_meter.h"

namespace engine {
namespace {

// Written by the run loop between frames and read by the game's Draw, on the same thread.
FrameRates published;

}  // namespace

FrameRates RecentFrameRates() {
    return published;
}

namespace detail {

void PublishFrameRates(const FrameRates& rates) {
    published = rates;
}

}  // namespace detail
}  // namespace engine
