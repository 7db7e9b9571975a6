// The controllers' states as the game sees them: set by tests, or by the run loop once per frame
// from the controllers that are open (controllers.cpp).
#include "engine/controller_state.h"

#include <utility>

namespace engine {
namespace {

std::vector<ControllerState>& connected() {
    static std::vector<ControllerState> controllers;
    return controllers;
}

}  // namespace

std::span<const ControllerState> ConnectedControllers() {
    return connected();
}

void SetConnectedControllers(std::vector<ControllerState> controllers) {
    connected() = std::move(controllers);
}

}  // namespace engine
