// SDL's virtual game controller for tests: plugged in when made (SDL's joysticks must be running,
// as they are inside RunGame), with every button and axis of SDL's standard layout in that order,
// pulled out when unplugged or destroyed.
#pragma once

#include <SDL.h>

namespace enginetest {

class VirtualController {
  public:
    explicit VirtualController(const char* name) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        joystick_ = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    }
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;
    ~VirtualController() { Unplug(); }
    bool Plugged() const { return joystick_ != nullptr; }
    SDL_JoystickID Instance() const { return SDL_JoystickInstanceID(joystick_); }
    void Stick(int16_t x) { SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, x); }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }
    void Unplug() {
        if (joystick_ == nullptr) {
            return;
        }
        const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == instance) {
                SDL_JoystickDetachVirtual(i);
            }
        }
    }

  private:
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace enginetest
