// The initials entry, tick by tick, on plain values.
#include <gtest/gtest.h>

#include "game/controls.h"
#include "game/initials_entry.h"

namespace {

using game::InitialsControls;

TEST(InitialsEntryTest, ArrowsStickAndTypedLettersMakeTheInitials) {
    const struct {
        const char* name;
        std::string last;
        std::vector<InitialsControls> ticks;
        std::string initials;
        size_t place;
    } cases[] = {
        {"nothing entered", "", {}, "AAA", 0},
        {"the last initials", "QB", {}, "QBA", 0},
        {"last initials the server would refuse", "a!", {}, "AAA", 0},
        {"up twice, right, down wraps to 9", "", {{.up = 2}, {.right = 1}, {.down = 1}}, "C9A", 1},
        {"left stops at the first", "", {{.left = 3}, {.up = 1}}, "BAA", 0},
        {"right stops at the last", "", {{.right = 5}, {.up = 1}}, "AAB", 2},
        {"9 up wraps to A", "99", {{.up = 1}}, "A9A", 0},
        {"typed letters move on and stay on the last", "", {{.typed = "ZOE7"}}, "ZO7", 2},
        {"a typed letter then down", "", {{.typed = "M"}, {.down = 1}}, "M9A", 1},
        {"a stick held counts once",
         "",
         {{.stickUp = true}, {.stickUp = true}, {}, {.stickUp = true}},
         "CAA",
         0},
        {"the stick sideways", "", {{.stickRight = true}, {}, {.stickRight = true}}, "AAA", 2},
    };
    for (const auto& c : cases) {
        game::InitialsEntry entry = game::StartInitials(c.last);
        for (const InitialsControls& tick : c.ticks) {
            game::UpdateInitials(entry, tick);
        }
        EXPECT_EQ(game::InitialsText(entry), c.initials) << c.name;
        EXPECT_EQ(entry.place, c.place) << c.name;
        EXPECT_FALSE(entry.confirmed) << c.name;
    }
}

TEST(InitialsEntryTest, ConfirmEndsTheEntryWithWhatItShows) {
    game::InitialsEntry entry = game::StartInitials("");
    game::UpdateInitials(entry, {.typed = "JO", .confirm = 1});
    EXPECT_TRUE(entry.confirmed);
    EXPECT_EQ(game::InitialsText(entry), "JOA");
}

TEST(InitialsEntryTest, TheServerTakesOneToThreeOfAToZAndDigits) {
    for (const char* good : {"A", "ZZ", "A1B", "007"}) {
        EXPECT_TRUE(game::InitialsAreValid(good)) << good;
    }
    for (const char* bad : {"", "ABCD", "ab", "A B", "A-", "\xc3\xa9"}) {
        EXPECT_FALSE(game::InitialsAreValid(bad)) << bad;
    }
}

}  // namespace
