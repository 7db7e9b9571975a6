// The window and the run loop: Update at a fixed 60 ticks per second, Draw once per displayed
// frame, Layout for the logical screen size, which is scaled into the window with letterboxing.
#pragma once

#include <string>
#include <utility>

#include "common/error.h"
#include "engine/image.h"

namespace engine {

inline constexpr int TicksPerSecond = 60;

// The game object the loop drives.
class Playable {
  public:
    virtual ~Playable() = default;
    virtual quell::Status Update() = 0;
    virtual void Draw(Image& screen) = 0;
    virtual std::pair<int, int> Layout(int outsideWidth, int outsideHeight) = 0;
};

void SetWindowSize(int width, int height);
void SetWindowTitle(const std::string& title);

// Opens the window and runs until it is closed (no error) or the platform fails (that error).
quell::Status RunGame(Playable& game);

}  // namespace engine
