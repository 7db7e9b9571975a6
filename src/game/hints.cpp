/*
 * Builds hint text from the binding table. BoundNames gives the names bound to an action on one
 * device. namesLeft drops any name also bound to a claiming action. ControlList joins the keyboard
 * names, then the controller names, then any extra words, and listed writes them as prose. The
 * public hints put these lists together with fixed wording.
 */
#include "game/hints.h"

#include <algorithm>

namespace game {
namespace {

// "a", "a or b", "a, b or c".
std::string listed(const std::vector<std::string_view>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            // Every name after the first is preceded by a comma, except the last, which gets " or
            // ": three names give "a, b or c", and an empty list gives an empty string.
            text += i + 1 == names.size() ? " or " : ", ";
        }
        text += names[i];
    }
    return text;
}

std::vector<std::string_view> namesLeft(Action action, Device device,
                                        std::optional<Action> claimedBy) {
    std::vector<std::string_view> names = BoundNames(action, device);
    // UpdateWith checks for the end of a watching before the pause, so a name also bound to the
    // claiming action is dropped, leaving only names that do this action.
    if (claimedBy) {
        const auto claimed = BoundNames(*claimedBy, device);
        std::erase_if(names, [&](std::string_view name) {
            return std::find(claimed.begin(), claimed.end(), name) != claimed.end();
        });
    }
    return names;
}

}  // namespace

std::string ControlList(Action action, const std::vector<std::string_view>& more,
                        std::optional<Action> claimedBy) {
    std::vector<std::string_view> names = namesLeft(action, Device::Keyboard, claimedBy);
    const auto buttons = namesLeft(action, Device::Controller, claimedBy);
    names.insert(names.end(), buttons.begin(), buttons.end());
    // Extra words go last, so an extra such as "a click" takes the final " or ".
    names.insert(names.end(), more.begin(), more.end());
    return listed(names);
}

std::string DeviceList(Action action, Device device) {
    return listed(BoundNames(action, device));
}

std::string PauseHint(bool watching) {
    if (!watching) {
        return ControlList(Action::Pause) + ", or a click, to play on; " +
               ControlList(Action::SwitchSound) + " for sound off or on";
    }
    return ControlList(Action::Pause, {}, Action::EndWatching) + ", or a click, to play on; " +
           EndWatchingHint() + "; " + ControlList(Action::SwitchSound, {}, Action::EndWatching) +
           " for sound off or on";
}

std::string PlayAgainHint() {
    return ControlList(Action::PlayAgain) + " to play again, " + ControlList(Action::Quit) +
           " to quit";
}

std::string WatchBestHint() {
    return ControlList(Action::WatchBest) + " to watch the best game";
}

std::string InitialsHint() {
    const auto pair = [](Action one, Action other) {
        // Gives "up/down (controller)", listing only the first action's controller names inside
        // the brackets.
        return DeviceList(one, Device::Keyboard) + "/" + DeviceList(other, Device::Keyboard) +
               " (" + DeviceList(one, Device::Controller) + ")";
    };
    return "Type them, or " + pair(Action::LetterUp, Action::LetterDown) + " to change a letter, " +
           pair(Action::LetterLeft, Action::LetterRight) + " to move; " +
           ControlList(Action::PlayAgain) + " to confirm";
}

std::string WatchTopHint() {
    return ControlList(Action::WatchTop) + " to watch the top game";
}

std::string FirstPlayHint() {
    return ControlList(Action::PlayAgain, {"a click"}) + " to play, " + ControlList(Action::Quit) +
           " to quit";
}

std::string EndWatchingHint() {
    return ControlList(Action::EndWatching) + " to stop watching";
}

}  // namespace game
