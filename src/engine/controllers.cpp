/*
 * Opens SDL game controllers as SDL reports them added, keeps them in connection order, and reads
 * each one's buttons and axes into a ControllerState whenever States is called. Handle sends
 * device-added events, which carry a device index, to open, and device-removed events, which carry
 * a joystick instance id, to close. ControllerSubsystem starts the subsystem at most once, with
 * SDL's button labels turned off so A, B, X and Y mean positions, and quits it only if it started.
 */
#include "engine/controllers.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"

namespace engine::detail {
namespace {

// ControllerButton and ControllerAxis are in SDL's order; SDL's A, B, X and Y are positions (south,
// east, west, north) while the controller subsystem runs with labels turned off.
static_assert(static_cast<int>(ControllerButton::South) == SDL_CONTROLLER_BUTTON_A);
// stateOf casts each index straight to SDL's enums, so these checks stop the build if an end,
// Start or either count drifts from SDL's numbering.
static_assert(static_cast<int>(ControllerButton::North) == SDL_CONTROLLER_BUTTON_Y);
static_assert(static_cast<int>(ControllerButton::Start) == SDL_CONTROLLER_BUTTON_START);
static_assert(static_cast<int>(ControllerButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(ControllerButtonCount == SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1);
static_assert(static_cast<int>(ControllerAxis::LeftX) == SDL_CONTROLLER_AXIS_LEFTX);
static_assert(static_cast<int>(ControllerAxis::RightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
static_assert(ControllerAxisCount == SDL_CONTROLLER_AXIS_MAX);

SDL_JoystickID instanceOf(SDL_GameController* controller) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

// Falls back to a fixed text so a log line never receives a null name.
const char* nameOf(SDL_GameController* controller) {
    const char* name = SDL_GameControllerName(controller);
    return name != nullptr ? name : "(unnamed)";
}

// Buttons become true or false and axes keep SDL's raw values, each read by index in the engine's
// enum order.
ControllerState stateOf(SDL_GameController* controller) {
    ControllerState state;
    for (size_t button = 0; button < ControllerButtonCount; ++button) {
        state.buttons[button] = SDL_GameControllerGetButton(
                                    controller, static_cast<SDL_GameControllerButton>(button)) != 0;
    }
    for (size_t axis = 0; axis < ControllerAxisCount; ++axis) {
        state.axes[axis] =
            SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(axis));
    }
    return state;
}

}  // namespace

ControllerSubsystem::~ControllerSubsystem() {
    if (running_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void ControllerSubsystem::StartOnce() {
    // The first call sets tried_, so a failed start is neither retried nor logged twice.
    if (std::exchange(tried_, true)) {
        return;
    }
    // The face buttons by position (south, west), also on controllers labelled otherwise.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // running_ records success so the destructor quits only a subsystem this object started.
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

std::vector<ControllerState> Controllers::States() const {
    std::vector<ControllerState> states;
    states.reserve(open_.size());
    for (SDL_GameController* controller : open_) {
        states.push_back(stateOf(controller));
    }
    return states;
}

void Controllers::open(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log("Cannot use the game controller just connected: %s", SDL_GetError());
        return;
    }
    // An add event for a controller already held yields a second handle to it; closing that one
    // keeps each controller once in States and closed once.
    const SDL_JoystickID instance = instanceOf(controller);
    if (std::any_of(open_.begin(), open_.end(),
                    [&](SDL_GameController* c) { return instanceOf(c) == instance; })) {
        SDL_GameControllerClose(controller);  // already open: SDL counted one more reference
        return;
    }
    open_.push_back(controller);
    Log("Game controller connected: %s", nameOf(controller));
}

// A removal for an instance not held, such as one whose open failed, is ignored.
void Controllers::close(SDL_JoystickID instance) {
    const auto found = std::find_if(open_.begin(), open_.end(), [&](SDL_GameController* c) {
        return instanceOf(c) == instance;
    });
    if (found == open_.end()) {
        return;
    }
    Log("Game controller disconnected: %s", nameOf(*found));
    SDL_GameControllerClose(*found);
    // Erasing keeps the remaining controllers in connection order.
    open_.erase(found);
}

}  // namespace engine::detail
