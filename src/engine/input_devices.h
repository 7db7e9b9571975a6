// The run loop's side of the player's input (input.h): the frame's events note every press as it
// comes, and SDL's state after them says what is held; game controllers are opened when SDL
// reports one added (at the start too, for those already plugged in) and closed when it is pulled
// out, each logged in one line.
#pragma once

#include <SDL.h>

#include <vector>

namespace engine::detail {

// SDL's game controller subsystem for the run loop: started once the first frame is on screen,
// because looking for controllers takes a few milliseconds that the first frame need not wait for
// (those already plugged in are reported at once), and quit with the loop. Without it the
// keyboard still plays: one line says why no controller works.
class ControllerSubsystem {
  public:
    ControllerSubsystem() = default;
    ControllerSubsystem(const ControllerSubsystem&) = delete;
    ControllerSubsystem& operator=(const ControllerSubsystem&) = delete;
    ~ControllerSubsystem();

    void StartOnce();

  private:
    bool tried_ = false;
    bool running_ = false;
};

class InputDevices {
  public:
    InputDevices() = default;
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;
    // Closes the controllers; the game sees none connected from then on.
    ~InputDevices();

    // Notes a key, the pointer or a controller button going down (a key's repeats are not
    // presses), and opens or closes a controller as SDL reports it added or removed.
    void Handle(const SDL_Event& event);

    // After the frame's events: holds the keys, the pointer and the controllers' buttons and axes
    // as SDL reports them now.
    void ReadHeld() const;

  private:
    void open(int deviceIndex);
    void close(SDL_JoystickID instance);
    int indexOf(SDL_JoystickID instance) const;

    std::vector<SDL_GameController*> open_;
};

}  // namespace engine::detail
