/*
 * Turns one controller reading into held game keys: the d-pad, or the left stick strictly past its
 * dead zone, steers, and the south or west button holds Space.
 */
#include "engine/controller_mapping.h"

namespace engine::detail {

HeldKeys KeysHeldBy(const ControllerInputs& inputs) {
    HeldKeys held;
    if (inputs.dpadLeft || inputs.leftStickX < -StickDeadZone) {
        held.Hold(Key::Left);
    }
    if (inputs.dpadRight || inputs.leftStickX > StickDeadZone) {
        held.Hold(Key::Right);
    }
    if (inputs.south || inputs.west) {
        held.Hold(Key::Space);
    }
    return held;
}

}  // namespace engine::detail
