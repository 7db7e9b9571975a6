// The game controllers plugged in while the game runs: opened when SDL reports one added (at the
// start too, for those already plugged in), closed when it is pulled out, each logged in one line.
// Needs SDL's game controller subsystem; without one plugged in, it does nothing and logs nothing.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/controller_state.h"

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

class Controllers {
  public:
    Controllers() = default;
    Controllers(const Controllers&) = delete;
    Controllers& operator=(const Controllers&) = delete;
    ~Controllers();

    // Opens or closes a controller on SDL's device added and removed events; ignores the rest.
    void Handle(const SDL_Event& event);

    // What the open controllers report now, in the order they were connected.
    std::vector<ControllerState> States() const;

  private:
    void open(int deviceIndex);
    void close(SDL_JoystickID instance);

    std::vector<SDL_GameController*> open_;
};

}  // namespace engine::detail
