// The game controllers plugged in while the game runs: opened when SDL reports one added (at the
// start too, for those already plugged in), closed when it is pulled out, each logged in one line.
// Needs SDL's game controller subsystem; without one plugged in, it does nothing and logs nothing.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/keyboard_state.h"

namespace engine::detail {

class Controllers {
  public:
    Controllers() = default;
    Controllers(const Controllers&) = delete;
    Controllers& operator=(const Controllers&) = delete;
    ~Controllers();

    // Opens or closes a controller on SDL's device added and removed events; ignores the rest.
    void Handle(const SDL_Event& event);

    // The keys the open controllers hold now, merged.
    HeldKeys Held() const;

  private:
    void open(int deviceIndex);
    void close(SDL_JoystickID instance);

    std::vector<SDL_GameController*> open_;
};

}  // namespace engine::detail
