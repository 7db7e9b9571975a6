/*
 * Runs the arcade initials entry one tick at a time. Typed characters fill places first, then up
 * and down step the current letter through initialsAlphabet, then left and right move the place,
 * and finally confirm is recorded. The stick flags kept in InitialsEntry remember the last tick's
 * stick, so that a held push counts once.
 */
#include "game/initials_entry.h"

#include <algorithm>

#include "game/controls.h"

namespace game {
namespace {

void step(InitialsEntry& entry, int by) {
    char& letter = entry.letters[entry.place];
    const auto size = static_cast<int>(initialsAlphabet.size());
    const size_t at = initialsAlphabet.find(letter);
    const int from = at == std::string_view::npos ? 0 : static_cast<int>(at);
    // The double modulo keeps a negative step in range: from 'A' (0) by -1 gives ((-1 % 36) + 36)
    // % 36 = 35, which is '9'. A letter outside the alphabet steps as if from 'A'.
    letter = initialsAlphabet[static_cast<size_t>(((from + by) % size + size) % size)];
}

void move(InitialsEntry& entry, int by) {
    const int place = static_cast<int>(entry.place) + by;
    // The place is clamped, not wrapped: after a third typed letter it stays at 2, so further
    // typing overwrites the last letter.
    entry.place = static_cast<size_t>(std::clamp(place, 0, static_cast<int>(initialsLength) - 1));
}

// Presses plus a stick push that began in this tick.
int pushes(int presses, bool held, bool& wasHeld) {
    // A stick held across ticks adds one push only in the tick it began.
    const int began = held && !wasHeld ? 1 : 0;
    wasHeld = held;
    return presses + began;
}

}  // namespace

bool InitialsAreValid(std::string_view text) {
    return !text.empty() && text.size() <= initialsLength &&
           std::all_of(text.begin(), text.end(), [](char c) {
               return initialsAlphabet.find(c) != std::string_view::npos;
           });
}

InitialsEntry StartInitials(std::string_view last) {
    InitialsEntry entry;
    if (InitialsAreValid(last)) {
        // Valid initials shorter than three keep 'A' in the remaining places, so "JO" starts as
        // "JOA".
        std::copy(last.begin(), last.end(), entry.letters.begin());
    }
    return entry;
}

void UpdateInitials(InitialsEntry& entry, const InitialsControls& controls) {
    for (const char typed : controls.typed) {
        if (initialsAlphabet.find(typed) != std::string_view::npos) {
            entry.letters[entry.place] = typed;
            move(entry, 1);
        }
    }
    const int up = pushes(controls.up, controls.stickUp, entry.stickUp);
    const int down = pushes(controls.down, controls.stickDown, entry.stickDown);
    // Up and down in the same tick cancel out; only the net count steps the letter.
    step(entry, up - down);
    const int left = pushes(controls.left, controls.stickLeft, entry.stickLeft);
    const int right = pushes(controls.right, controls.stickRight, entry.stickRight);
    move(entry, right - left);
    if (controls.confirm > 0) {
        entry.confirmed = true;
    }
}

std::string InitialsText(const InitialsEntry& entry) {
    return std::string(entry.letters.begin(), entry.letters.end());
}

}  // namespace game
