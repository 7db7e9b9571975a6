/*
 * Makes game IDs from four 32-bit draws of the random device, eight hexadecimal digits from each,
 * and checks that a string has exactly the form those IDs have.
 */
#include "scores/game_id.h"

#include <algorithm>
#include <random>

namespace scores {
namespace {

constexpr size_t idDigits = 32;

}  // namespace

std::string NewGameId() {
    // libstdc++ draws these from getrandom(2): not a seeded pseudo-random sequence.
    thread_local std::random_device source;
    static constexpr char hex[] = "0123456789abcdef";
    std::string id;
    while (id.size() < idDigits) {
        uint32_t bits = source();
        // Low nibble first: the draw 0x1234abcd adds "dcba4321".
        for (int i = 0; i < 8; ++i, bits >>= 4) {
            id.push_back(hex[bits & 15]);
        }
    }
    return id;
}

bool LooksLikeGameId(const std::string& text) {
    // Only lowercase digits pass, as NewGameId makes no others.
    return text.size() == idDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace scores
