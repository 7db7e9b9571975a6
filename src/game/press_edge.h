// Tells a press from a hold, for the controls that switch something on and off: a control held
// down for many ticks presses once, in the tick it goes down.
#pragma once

namespace game {

struct PressEdge {
    bool held = false;  // at the last tick

    // Whether the control went down since the last tick; remembers `heldNow` for the next.
    bool Pressed(bool heldNow) {
        const bool pressed = heldNow && !held;
        held = heldNow;
        return pressed;
    }
};

}  // namespace game
