#include "engine/controllers.h"

#include <algorithm>
#include <utility>

#include "engine/controller_mapping.h"
#include "engine/log.h"

namespace engine::detail {
namespace {

SDL_JoystickID instanceOf(SDL_GameController* controller) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

const char* nameOf(SDL_GameController* controller) {
    const char* name = SDL_GameControllerName(controller);
    return name != nullptr ? name : "(unnamed)";
}

bool pressed(SDL_GameController* controller, SDL_GameControllerButton button) {
    return SDL_GameControllerGetButton(controller, button) != 0;
}

ControllerInputs inputsOf(SDL_GameController* controller) {
    ControllerInputs inputs;
    inputs.dpadLeft = pressed(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    inputs.dpadRight = pressed(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    inputs.leftStickX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    // A and X are the south and west positions: the run loop asks SDL for positions, not labels.
    inputs.south = pressed(controller, SDL_CONTROLLER_BUTTON_A);
    inputs.west = pressed(controller, SDL_CONTROLLER_BUTTON_X);
    return inputs;
}

}  // namespace

ControllerSubsystem::~ControllerSubsystem() {
    if (running_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void ControllerSubsystem::StartOnce() {
    if (std::exchange(tried_, true)) {
        return;
    }
    // The face buttons by position (south, west), also on controllers labelled otherwise.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    running_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!running_) {
        Log("Game controllers cannot be used: %s", SDL_GetError());
    }
}

Controllers::~Controllers() {
    for (SDL_GameController* controller : open_) {
        SDL_GameControllerClose(controller);
    }
}

void Controllers::Handle(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        open(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        close(event.cdevice.which);
    }
}

HeldKeys Controllers::Held() const {
    HeldKeys held;
    for (SDL_GameController* controller : open_) {
        held.Merge(KeysHeldBy(inputsOf(controller)));
    }
    return held;
}

void Controllers::open(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log("Cannot use the game controller just connected: %s", SDL_GetError());
        return;
    }
    const SDL_JoystickID instance = instanceOf(controller);
    if (std::any_of(open_.begin(), open_.end(),
                    [&](SDL_GameController* c) { return instanceOf(c) == instance; })) {
        SDL_GameControllerClose(controller);  // already open: SDL counted one more reference
        return;
    }
    open_.push_back(controller);
    Log("Game controller connected: %s", nameOf(controller));
}

void Controllers::close(SDL_JoystickID instance) {
    const auto found = std::find_if(open_.begin(), open_.end(), [&](SDL_GameController* c) {
        return instanceOf(c) == instance;
    });
    if (found == open_.end()) {
        return;
    }
    Log("Game controller disconnected: %s", nameOf(*found));
    SDL_GameControllerClose(*found);
    open_.erase(found);
}

}  // namespace engine::detail
