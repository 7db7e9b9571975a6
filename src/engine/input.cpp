// The player's input as the game's ticks see it, held by tests or by the run loop from SDL's
// events and state. Keys are read by scancode, so that they keep their places on any layout.
#include "engine/input.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <utility>

#include "engine/input_devices.h"
#include "engine/log.h"

namespace engine {
namespace {

// Key's values are SDL's scancodes: the held state is indexed by either.
static_assert(static_cast<int>(Key::A) == SDL_SCANCODE_A);
static_assert(static_cast<int>(Key::Z) == SDL_SCANCODE_Z);
static_assert(static_cast<int>(Key::Digit1) == SDL_SCANCODE_1);
static_assert(static_cast<int>(Key::Digit0) == SDL_SCANCODE_0);
static_assert(static_cast<int>(Key::Enter) == SDL_SCANCODE_RETURN);
static_assert(static_cast<int>(Key::Space) == SDL_SCANCODE_SPACE);
static_assert(static_cast<int>(Key::Backslash) == SDL_SCANCODE_BACKSLASH);
static_assert(static_cast<int>(Key::Semicolon) == SDL_SCANCODE_SEMICOLON);
static_assert(static_cast<int>(Key::CapsLock) == SDL_SCANCODE_CAPSLOCK);
static_assert(static_cast<int>(Key::F1) == SDL_SCANCODE_F1);
static_assert(static_cast<int>(Key::F12) == SDL_SCANCODE_F12);
static_assert(static_cast<int>(Key::PageDown) == SDL_SCANCODE_PAGEDOWN);
static_assert(static_cast<int>(Key::Right) == SDL_SCANCODE_RIGHT);
static_assert(static_cast<int>(Key::Up) == SDL_SCANCODE_UP);
static_assert(static_cast<int>(Key::KeypadEnter) == SDL_SCANCODE_KP_ENTER);
static_assert(static_cast<int>(Key::LeftControl) == SDL_SCANCODE_LCTRL);
static_assert(static_cast<int>(Key::RightGui) == SDL_SCANCODE_RGUI);

// ControllerButton and ControllerAxis are in SDL's order; SDL's A, B, X and Y are positions (south,
// east, west, north) while the controller subsystem runs with labels turned off.
static_assert(static_cast<int>(ControllerButton::South) == SDL_CONTROLLER_BUTTON_A);
static_assert(static_cast<int>(ControllerButton::North) == SDL_CONTROLLER_BUTTON_Y);
static_assert(static_cast<int>(ControllerButton::Start) == SDL_CONTROLLER_BUTTON_START);
static_assert(static_cast<int>(ControllerButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(ControllerButtonCount == SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1);
static_assert(static_cast<int>(ControllerAxis::LeftX) == SDL_CONTROLLER_AXIS_LEFTX);
static_assert(static_cast<int>(ControllerAxis::RightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
static_assert(ControllerAxisCount == SDL_CONTROLLER_AXIS_MAX);

// A control is held now, and went down so many times since the last tick took the input.
struct Control {
    std::atomic<bool> held{false};
    std::atomic<int> presses{0};

    // As a test or a headless run holds it: going down counts as a press.
    void Hold(bool now) {
        if (now && !held.exchange(now, std::memory_order_relaxed)) {
            NotePress();
        }
        held.store(now, std::memory_order_relaxed);
    }
    // As the device reports it after the frame's events, which counted its presses already.
    void SetHeld(bool now) { held.store(now, std::memory_order_relaxed); }
    void NotePress() { presses.fetch_add(1, std::memory_order_relaxed); }
    bool Held() const { return held.load(std::memory_order_relaxed); }
    // The presses since the last tick; forgets them.
    int TakePresses() { return presses.exchange(0, std::memory_order_relaxed); }
};

std::array<Control, KeySlots> keys;
Control pointer;

// The order of the key presses waiting for a tick.
struct KeyOrder {
    std::mutex lock;
    std::vector<Key> pressed;
};

KeyOrder& keyOrder() {
    static KeyOrder order;
    return order;
}

void noteKeyOrder(size_t code) {
    KeyOrder& order = keyOrder();
    std::lock_guard guard(order.lock);
    if (order.pressed.size() < KeyOrderKept) {
        order.pressed.push_back(static_cast<Key>(code));
    }
}

std::vector<Key> takeKeyOrder() {
    KeyOrder& order = keyOrder();
    std::lock_guard guard(order.lock);
    return std::exchange(order.pressed, {});
}

struct Controllers {
    std::vector<ControllerState> held;
    std::vector<ButtonPresses> presses;  // by the index in `held`
};

Controllers& controllers() {
    static Controllers connected;
    return connected;
}

void forgetController(size_t index) {
    Controllers& connected = controllers();
    if (index < connected.held.size()) {
        connected.held.erase(connected.held.begin() + static_cast<std::ptrdiff_t>(index));
    }
    if (index < connected.presses.size()) {
        connected.presses.erase(connected.presses.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void noteControllerPress(size_t index, size_t button) {
    auto& presses = controllers().presses;
    if (index < presses.size() && button < ControllerButtonCount) {
        presses[index][button] += 1;
    }
}

// What the controllers hold now; `countPresses` counts each button that goes down as a press, as
// its event would.
void holdControllers(std::vector<ControllerState> states, bool countPresses) {
    Controllers& connected = controllers();
    connected.presses.resize(states.size());
    for (size_t index = 0; index < states.size() && countPresses; ++index) {
        for (size_t button = 0; button < ControllerButtonCount; ++button) {
            const bool before =
                index < connected.held.size() && connected.held[index].buttons[button];
            connected.presses[index][button] += states[index].buttons[button] && !before ? 1 : 0;
        }
    }
    connected.held = std::move(states);
}

}  // namespace

Input TakeTickInput() {
    Input input;
    for (size_t code = 0; code < keys.size(); ++code) {
        input.keysHeld[code] = keys[code].Held();
        input.keyPresses[code] = keys[code].TakePresses();
    }
    input.keyOrder = takeKeyOrder();
    input.pointerHeld = pointer.Held();
    input.pointerPresses = pointer.TakePresses();
    Controllers& connected = controllers();
    input.controllers = connected.held;
    input.controllerPresses.assign(connected.held.size(), ButtonPresses{});
    for (size_t index = 0; index < input.controllers.size(); ++index) {
        input.controllerPresses[index] = std::exchange(connected.presses[index], ButtonPresses{});
    }
    return input;
}

bool IsKeyPressed(Key key) {
    const auto index = static_cast<size_t>(key);
    return index < keys.size() && keys[index].Held();
}

bool IsPointerPressed() {
    return pointer.Held();
}

std::span<const ControllerState> ConnectedControllers() {
    return controllers().held;
}

void SetKeyPressed(Key key, bool pressed) {
    const auto index = static_cast<size_t>(key);
    if (index < keys.size()) {
        if (pressed && !keys[index].Held()) {
            noteKeyOrder(index);
        }
        keys[index].Hold(pressed);
    }
}

void SetPointerPressed(bool pressed) {
    pointer.Hold(pressed);
}

void SetConnectedControllers(std::vector<ControllerState> states) {
    holdControllers(std::move(states), true);
}

void ReleaseAllKeys() {
    for (Control& key : keys) {
        key.held.store(false, std::memory_order_relaxed);
        key.presses.store(0, std::memory_order_relaxed);
    }
    takeKeyOrder();
}

namespace detail {
namespace {

SDL_JoystickID instanceOf(SDL_GameController* controller) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

const char* nameOf(SDL_GameController* controller) {
    const char* name = SDL_GameControllerName(controller);
    return name != nullptr ? name : "(unnamed)";
}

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

void noteKeyPress(const SDL_KeyboardEvent& key) {
    const auto code = static_cast<size_t>(key.keysym.scancode);
    if (key.repeat == 0 && code < keys.size()) {
        keys[code].NotePress();
        noteKeyOrder(code);
    }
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

InputDevices::~InputDevices() {
    for (SDL_GameController* controller : open_) {
        SDL_GameControllerClose(controller);
    }
    SetConnectedControllers({});
}

void InputDevices::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            noteKeyPress(event.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A tap also comes as a mouse click that SDL makes of it: the finger counts it.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                pointer.NotePress();
            }
            break;
        case SDL_FINGERDOWN:
            pointer.NotePress();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (const int index = indexOf(event.cbutton.which); index >= 0) {
                noteControllerPress(static_cast<size_t>(index), event.cbutton.button);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            open(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            close(event.cdevice.which);
            break;
        default:
            break;
    }
}

void InputDevices::ReadHeld() const {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (size_t code = 0; code < keys.size(); ++code) {
        keys[code].SetHeld(static_cast<int>(code) < count && state[code] != 0);
    }
    // SDL tracks the buttons only while the pointer is over one of our windows.
    pointer.SetHeld((SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0);
    std::vector<ControllerState> states;
    states.reserve(open_.size());
    for (SDL_GameController* controller : open_) {
        states.push_back(stateOf(controller));
    }
    holdControllers(std::move(states), false);
}

void InputDevices::open(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log("Cannot use the game controller just connected: %s", SDL_GetError());
        return;
    }
    if (indexOf(instanceOf(controller)) >= 0) {
        SDL_GameControllerClose(controller);  // already open: SDL counted one more reference
        return;
    }
    open_.push_back(controller);
    // Its presses are noted from now on, before the frame's end reads what it holds.
    controllers().presses.resize(std::max(controllers().presses.size(), open_.size()));
    Log("Game controller connected: %s", nameOf(controller));
}

void InputDevices::close(SDL_JoystickID instance) {
    const int index = indexOf(instance);
    if (index < 0) {
        return;
    }
    const auto found = open_.begin() + index;
    Log("Game controller disconnected: %s", nameOf(*found));
    SDL_GameControllerClose(*found);
    open_.erase(found);
    // The controllers after it move up one place, with what they hold and what they pressed.
    forgetController(static_cast<size_t>(index));
}

int InputDevices::indexOf(SDL_JoystickID instance) const {
    const auto found = std::find_if(open_.begin(), open_.end(), [&](SDL_GameController* c) {
        return instanceOf(c) == instance;
    });
    return found == open_.end() ? -1 : static_cast<int>(found - open_.begin());
}

}  // namespace detail
}  // namespace engine
