// The lines on screen that tell the player which controls do what, made from the binding table
// (controls.h) alone, so that a key named on screen is always a key that works.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/controls.h"

namespace game {

// "P, Esc or Start": the names bound to the action, the keyboard's first, then `more` ("a click"),
// listed as a sentence lists them. Names that `claimedBy` also binds on the same device are left
// out, for where that action takes them first (Esc ends the watching of a recording, not pause it).
std::string ControlList(Action action, const std::vector<std::string_view>& more = {},
                        std::optional<Action> claimedBy = std::nullopt);

// The names on one device alone, " or " between them: "D-pad or left stick".
std::string DeviceList(Action action, Device device);

// The pause veil's line; while a recording is watched, Esc and Back stop the watching instead.
std::string PauseHint(bool watching);
// The end screen's line, and its line for the best game when there is one to watch.
std::string PlayAgainHint();
std::string WatchBestHint();
// The scoreboard's lines on the end screen: how to enter initials, how to watch the top game.
std::string InitialsHint();
std::string WatchTopHint();
// The first screen's line.
std::string FirstPlayHint();
// The line under the mark of a recording watched.
std::string EndWatchingHint();

}  // namespace game
