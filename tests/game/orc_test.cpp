// The orc on its own, update by update: creation, the animation pace, the hurt period, knockback,
// the death sequence, the collision boxes and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

#include "aseprite/aseprite.h"
#include "error_kind.h"
#include "orc_fixture.h"
#include "picture_mark.h"

namespace {

using game::Orc;
using orctest::FrameShown;

constexpr double farRight = 5000;  // a soldier the orc walks toward without reaching him

// Each update must return true or the current test fails; the ASSERT only leaves this helper, so a
// caller goes on after a failed update unless it checks for fatal failures itself.
void RunUpdates(Orc& orc, int count, double playerX = farRight) {
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(orc.Update(playerX));
    }
}

// The frame shown after each of `count` updates.
std::vector<int> FrameTrace(Orc& orc, int count) {
    std::vector<int> shown;
    // The update's result is ignored, and the frame comes from the blue channel of the picture
    // shown, not from currentFrame, so an advance that could not compose a picture repeats the
    // previous frame in the trace.
    for (int i = 0; i < count; ++i) {
        (void)orc.Update(farRight);
        shown.push_back(FrameShown(*orc.sprite));
    }
    return shown;
}

// A trace that starts at `first` and changes at the given (1-based) updates.
std::vector<int> ExpectedTrace(int first, int count, const std::map<int, int>& changes) {
    // For example, ExpectedTrace(4, 5, {{2, 5}, {4, 6}}) gives 4, 5, 5, 6, 6, since each change
    // holds until the next one.
    std::vector<int> shown;
    int current = first;
    for (int n = 1; n <= count; ++n) {
        if (auto change = changes.find(n); change != changes.end()) {
            current = change->second;
        }
        shown.push_back(current);
    }
    return shown;
}

using OrcCreation = orctest::OrcFiles;

// StandardTags holds decoys, and an earlier "walk" 9..9 is overridden by the later "walk" 3..6.
// The death range 14..15 comes from "Death", while "death" 0..1 is ignored.
TEST_F(OrcCreation, TakesItsRangesFromTheExactTagNamesAndShowsFrameZero) {
    auto orc = MakeOrc(-40);
    ASSERT_TRUE(orc);
    EXPECT_EQ(orc->idleFrameStart, orctest::idleStart);
    EXPECT_EQ(orc->idleFrameEnd, orctest::idleEnd);
    EXPECT_EQ(orc->walkFrameStart, orctest::walkStart);
    EXPECT_EQ(orc->walkFrameEnd, orctest::walkEnd);
    EXPECT_EQ(orc->attack01FrameStart, orctest::attack01Start);
    EXPECT_EQ(orc->attack01FrameEnd, orctest::attack01End);
    EXPECT_EQ(orc->attack02FrameStart, orctest::attack02Start);
    EXPECT_EQ(orc->attack02FrameEnd, orctest::attack02End);
    EXPECT_EQ(orc->hurtFrameStart, orctest::hurtStart);
    EXPECT_EQ(orc->hurtFrameEnd, orctest::hurtEnd);
    EXPECT_EQ(orc->deathFrameStart, orctest::deathStart);
    EXPECT_EQ(orc->deathFrameEnd, orctest::deathEnd);

    EXPECT_EQ(orc->state, game::OrcStateWalk);
    EXPECT_EQ(orc->currentFrame, orctest::walkStart);
    EXPECT_EQ(orc->health, 3);
    EXPECT_EQ(orc->walkSpeed, 2.0);
    EXPECT_EQ(orc->positionX, -40);
    EXPECT_EQ(orc->positionY, game::groundOffsetY);
    // Both patrol limits lie 150 from the starting x of -40.
    EXPECT_EQ(orc->patrolLeft, -190);
    EXPECT_EQ(orc->patrolRight, 110);
    EXPECT_FALSE(orc->facingLeft);
    ASSERT_NE(orc->sprite, nullptr);
    EXPECT_EQ(orc->sprite->Width(), orctest::frameWidth);
    EXPECT_EQ(orc->sprite->Height(), orctest::frameHeight);
    // Creation shows frame 0 of the file, not walkStart, while currentFrame already names frame 3.
    // The walk frames first appear at the seventh update.
    EXPECT_EQ(FrameShown(*orc->sprite), 0);
}

// Both tags here are decoys, so every range stays 0..0. Each advance at updates 7, 14 and 21 loops
// back to frame 0.
TEST_F(OrcCreation, FileWithoutTheTagsLeavesEveryRangeAtFrameZero) {
    orctest::WriteOrcFile(orctest::OrcSprite(
        3, {{.name = "Walk", .from = 1, .to = 2}, {.name = "death", .from = 1, .to = 2}}));
    auto orc = MakeOrc(0);
    ASSERT_TRUE(orc);
    EXPECT_EQ(orc->walkFrameStart, 0);
    EXPECT_EQ(orc->walkFrameEnd, 0);
    EXPECT_EQ(orc->deathFrameEnd, 0);
    const std::vector<int> shown = FrameTrace(*orc, 21);
    EXPECT_EQ(shown, ExpectedTrace(0, 21, {}));
}

TEST_F(OrcCreation, ReturnsTheReadersErrorUnchangedAndLogsNothing) {
    const struct {
        const char* name;
        std::optional<orctest::sw::Bytes> file;  // none: the file is missing
        std::string_view kind;
    } cases[] = {
        {"missing file", std::nullopt, aseprite::ErrorReadFile},
        {"not a sprite", orctest::sw::Bytes{'h', 'e', 'l', 'l', 'o'}, aseprite::ErrorReadHeader},
        {"no frames", orctest::OrcSprite(0, {}), aseprite::ErrorFrameOutOfRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's file, so the "missing file" case really has none.
        std::filesystem::remove("assets/Orc.aseprite");
        if (c.file) {
            orctest::WriteOrcFile(*c.file);
        }
        // The expected text comes from the reader itself. For "no frames" the load succeeds and
        // only GetFrameImage(0) fails, so that error is the one NewOrc must pass on.
        auto file = aseprite::LoadFile("assets/Orc.aseprite");
        const std::string expected =
            file ? file->GetFrameImage(0).error().Text() : file.error().Text();

        // Stderr is captured around NewOrc alone, so output from the reader calls above does not
        // count.
        testing::internal::CaptureStderr();
        auto orc = game::NewOrc(0, game::groundOffsetY);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_FALSE(orc);
        EXPECT_EQ(orc.error().Text(), expected);
        EXPECT_TRUE(testkit::HasKind(orc.error(), c.kind));
    }
}

using OrcAnimation = orctest::OrcFiles;

TEST_F(OrcAnimation, AdvancesOnEverySeventhUpdateWithANewPicture) {
    auto orc = MakeOrc(0);
    ASSERT_TRUE(orc);
    // Marking first lets ComposedSinceMarked show that the six non-advancing updates compose no
    // picture and the seventh does.
    picture_mark::Mark(*orc->sprite);
    RunUpdates(*orc, 6);
    EXPECT_FALSE(picture_mark::ComposedSinceMarked(*orc->sprite));
    EXPECT_EQ(orc->currentFrame, orctest::walkStart);
    RunUpdates(*orc, 1);
    EXPECT_TRUE(picture_mark::ComposedSinceMarked(*orc->sprite));
    EXPECT_EQ(orc->currentFrame, orctest::walkStart + 1);
    // The frame timer restarts at zero on each advance, which is what spaces the trace below at 7,
    // 14, 21 and 28: 5, 6, then back to 3, then 4.
    EXPECT_EQ(orc->frameTimer, 0);

    // Then every 7 updates through the walk range 3..6, looping back to its start.
    EXPECT_EQ(FrameTrace(*orc, 28), ExpectedTrace(4, 28, {{7, 5}, {14, 6}, {21, 3}, {28, 4}}));
}

// Frames 0..3 exist and the range is 2..5. The first advance reaches 3, which composes. Frames 4
// and 5 advance currentFrame but keep the same Image object, and looping back to 2 composes again.
TEST_F(OrcAnimation, KeepsThePreviousPictureWhenAFrameCannotBeComposed) {
    // Four frames, but the walk range runs to frame 5.
    orctest::WriteOrcFile(orctest::OrcSprite(4, {{.name = "walk", .from = 2, .to = 5}}));
    auto orc = MakeOrc(0);
    ASSERT_TRUE(orc);
    RunUpdates(*orc, 7);
    const engine::Image* third = orc->sprite.get();
    EXPECT_EQ(FrameShown(*third), 3);
    RunUpdates(*orc, 7);
    EXPECT_EQ(orc->currentFrame, 4);
    EXPECT_EQ(orc->sprite.get(), third);
    RunUpdates(*orc, 7);
    EXPECT_EQ(orc->currentFrame, 5);
    EXPECT_EQ(orc->sprite.get(), third);
    RunUpdates(*orc, 7);
    EXPECT_EQ(orc->currentFrame, 2);
    EXPECT_EQ(FrameShown(*orc->sprite), 2);
}

TEST_F(OrcAnimation, HurtRangeLoopsUntilTheWalkResumes) {
    auto orc = MakeOrc(0);
    ASSERT_TRUE(orc);
    // The attacker at -100 is left of the orc at 0, so the knockback pushes it right.
    orc->TakeDamage(-100);
    EXPECT_EQ(orc->currentFrame, orctest::hurtStart);
    EXPECT_EQ(FrameShown(*orc->sprite), 0);  // the old picture stays until the next advance
    // Hurt range 11..13 from the 7th update on; the 31st update starts walking, whose first
    // advance comes 6 updates later because that update already counted its tick.
    EXPECT_EQ(FrameTrace(*orc, 37),
              ExpectedTrace(0, 37, {{7, 12}, {14, 13}, {21, 11}, {28, 12}, {37, 4}}));
}

using OrcDamage = orctest::OrcFiles;

// Health falls from 3 to 2 and the hurt period begins. The loop checks all 30 updates of that
// period.
TEST_F(OrcDamage, HurtLastsThirtyUpdatesAndIgnoresHitsUntilItEnds) {
    auto orc = MakeOrc(0);
    ASSERT_TRUE(orc);
    orc->TakeDamage(-100);
    ASSERT_EQ(orc->state, game::OrcStateHurt);
    ASSERT_EQ(orc->health, 2);
    EXPECT_EQ(orc->hurtTimer, 0.5);
    EXPECT_TRUE(orc->IsAlive());

    for (int n = 1; n <= 30; ++n) {
        const double before = orc->positionX;
        const double knockback = orc->knockbackX;
        ASSERT_TRUE(orc->Update(farRight));
        ASSERT_EQ(orc->state, game::OrcStateHurt) << "update " << n;
        // Each update first moves the orc by the knockback it had before the update. Walking adds
        // nothing while hurt.
        EXPECT_EQ(orc->positionX, before + knockback) << "a hurt orc does not walk";
        const double hurtTimer = orc->hurtTimer;
        // A hit during the hurt period changes neither health nor hurtTimer.
        orc->TakeDamage(-100);
        EXPECT_EQ(orc->health, 2) << "update " << n;
        EXPECT_EQ(orc->hurtTimer, hurtTimer);
    }

    const double before = orc->positionX;
    const double knockback = orc->knockbackX;
    // After 30 updates the knockback is 30 × 0.9^30 ≈ 1.27.
    EXPECT_NEAR(knockback, 1.27, 0.01);
    RunUpdates(*orc, 1);
    EXPECT_EQ(orc->state, game::OrcStateWalk);
    // The 31st update ends the hurt and also walks its 2 pixels, on top of the slide.
    EXPECT_EQ(orc->positionX, before + knockback + 2) << "walks in the update that ends the hurt";
    orc->TakeDamage(-100);
    EXPECT_EQ(orc->health, 1);
    EXPECT_EQ(orc->state, game::OrcStateHurt);
}

TEST_F(OrcDamage, ThreeAcceptedHitsKill) {
    auto orc = MakeOrc(0);
    ASSERT_TRUE(orc);
    orc->TakeDamage(-100);
    EXPECT_EQ(orc->health, 2);
    // 31 updates end the first hurt period, so the second hit is accepted.
    RunUpdates(*orc, 31);
    orc->TakeDamage(-100);
    EXPECT_EQ(orc->health, 1);
    EXPECT_EQ(orc->state, game::OrcStateHurt);
    RunUpdates(*orc, 31);
    ASSERT_EQ(orc->state, game::OrcStateWalk);

    const double knockback = orc->knockbackX;
    const double hurtTimer = orc->hurtTimer;
    // The second hit restarted the knockback at 30, and after 31 updates it is still about 1.14.
    // It must be nonzero for the check on the fatal hit to mean anything.
    ASSERT_NE(knockback, 0);
    orc->TakeDamage(-100);
    EXPECT_EQ(orc->health, 0);
    EXPECT_EQ(orc->state, game::OrcStateDeath);
    EXPECT_FALSE(orc->IsAlive());
    EXPECT_EQ(orc->currentFrame, orctest::deathStart);
    EXPECT_EQ(orc->frameTimer, 0);
    EXPECT_EQ(orc->deathTimer, 3.0);
    EXPECT_EQ(orc->knockbackX, knockback) << "a fatal hit leaves the knockback running";
    EXPECT_EQ(orc->hurtTimer, hurtTimer);

    // The dying orc slides with that knockback but no longer walks, and takes no more health.
    const double before = orc->positionX;
    RunUpdates(*orc, 1);
    EXPECT_EQ(orc->positionX, before + knockback);
    orc->TakeDamage(-100);
    EXPECT_EQ(orc->health, 0);
}

// The orc stands at 100. An attacker strictly left of it pushes it right by 30, and one at 100 or
// beyond pushes it left.
TEST_F(OrcDamage, KnockbackPushesAwayFromTheAttacker) {
    const struct {
        double attackerX;
        double knockback;
    } cases[] = {{-100, 30}, {99.5, 30}, {100, -30}, {100.5, -30}, {500, -30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attackerX);
        auto orc = MakeOrc(100);
        ASSERT_TRUE(orc);
        orc->TakeDamage(c.attackerX);
        EXPECT_EQ(orc->knockbackX, c.knockback);
    }
}

TEST_F(OrcDamage, KnockbackDecaysByATenthAndStopsAfterThirtyThreeUpdates) {
    auto orc = MakeOrc(0);
    ASSERT_TRUE(orc);
    orc->TakeDamage(-100);
    RunUpdates(*orc, 1);
    // The moves are 30, then 27, then 24.3, one tenth less each update.
    EXPECT_EQ(orc->positionX, 30);
    RunUpdates(*orc, 1);
    EXPECT_EQ(orc->positionX, 57);
    RunUpdates(*orc, 1);
    EXPECT_DOUBLE_EQ(orc->positionX, 81.3);

    RunUpdates(*orc, 29);
    // 30 × 0.9^32 ≈ 1.03 is still applied on update 33. It then decays to about 0.93 and the
    // knockback becomes 0.
    EXPECT_GE(orc->knockbackX, 1) << "still sliding after 32 updates";
    RunUpdates(*orc, 1);
    EXPECT_EQ(orc->knockbackX, 0);
    // About 291 pixels of slide, plus the three steps walked since the hurt period ended.
    EXPECT_NEAR(orc->positionX - 3 * 2, 290.73, 0.01);
    const double stopped = orc->positionX;
    RunUpdates(*orc, 1);
    EXPECT_EQ(orc->positionX, stopped + 2);
}

// With the orc at 0 and the soldier at 1, it steps 2 right to 2, past him. It then steps back left
// to 0, so it keeps overshooting.
TEST_F(OrcDamage, WalksTowardTheSoldierWithoutAStoppingDistance) {
    auto orc = MakeOrc(0);
    ASSERT_TRUE(orc);
    orc->facingLeft = true;
    RunUpdates(*orc, 1, 0);
    EXPECT_EQ(orc->positionX, 0) << "stands on the soldier's x";
    EXPECT_TRUE(orc->facingLeft) << "and keeps its facing";

    RunUpdates(*orc, 1, 1);
    EXPECT_EQ(orc->positionX, 2);
    EXPECT_FALSE(orc->facingLeft);
    RunUpdates(*orc, 1, 1);
    EXPECT_EQ(orc->positionX, 0);
    EXPECT_TRUE(orc->facingLeft);
}

using OrcDeath = orctest::OrcFiles;

// Counted in updates after the fatal hit: the death animation until 180, then a vanish every 14
// updates from 181 on, each shown again 7 updates later, and removal with the sixth vanish.
TEST_F(OrcDeath, FlashesSixTimesAndAsksForRemovalOnTheLastVanish) {
    const std::map<int, bool> toggles = {{181, false}, {188, true}, {195, false}, {202, true},
                                         {209, false}, {216, true}, {223, false}, {230, true},
                                         {237, false}, {244, true}, {251, false}};
    auto orc = MakeOrc(0);
    ASSERT_TRUE(orc);
    // With one health left the first hit is fatal. The fresh orc has no knockback, and a fatal hit
    // starts none, so the orc stays at x 0 throughout.
    orc->health = 1;
    orc->TakeDamage(0);
    ASSERT_EQ(orc->state, game::OrcStateDeath);

    auto screen = engine::Image::Blank(game::screenWidth, game::screenHeight);
    auto drawsSomething = [&] {
        screen->Fill({});
        orc->Draw(*screen);
        const std::vector<uint8_t> pixels = screen->ReadPixels();
        // Only the alpha byte of each RGBA pixel is tested, and the screen is cleared to
        // transparent before every draw.
        for (size_t i = 3; i < pixels.size(); i += 4) {
            if (pixels[i] != 0) {
                return true;
            }
        }
        return false;
    };

    bool visible = true;
    int64_t vanishes = 0;
    for (int n = 1; n <= 251; ++n) {
        if (n % 7 == 0) {
            // Marks just before each seventh update, so the check after that update sees whether
            // the advance composed a new picture.
            picture_mark::Mark(*orc->sprite);
        }
        ASSERT_TRUE(orc->Update(farRight));
        if (auto toggle = toggles.find(n); toggle != toggles.end()) {
            visible = toggle->second;
            // The false entries fall at 181, 195, 209, 223, 237 and 251, six vanishes in all. The
            // last one coincides with shouldRemove.
            vanishes += visible ? 0 : 1;
        }
        ASSERT_EQ(orc->flashVisible, visible) << "update " << n;
        ASSERT_EQ(orc->flashCount, vanishes) << "update " << n;
        ASSERT_EQ(orc->shouldRemove, n == 251) << "update " << n;
        ASSERT_EQ(orc->ShouldRemove(), orc->shouldRemove);
        ASSERT_FALSE(orc->IsAlive());
        if (n % 7 == 0) {
            // The death range 14..15 holds its last frame, composed anew at every advance.
            EXPECT_TRUE(picture_mark::ComposedSinceMarked(*orc->sprite)) << "update " << n;
            EXPECT_EQ(orc->currentFrame, orctest::deathEnd);
            EXPECT_EQ(FrameShown(*orc->sprite), orctest::deathEnd);
        }
        // The screen is drawn only at the edges of the sequence: the last update before flashing,
        // the first vanish, the first reappearance and removal.
        if (n == 180 || n == 181 || n == 188 || n == 251) {
            EXPECT_EQ(drawsSomething(), visible) << "update " << n;
        }
    }
    EXPECT_EQ(orc->positionX, 0) << "a dying orc does not walk";
}

using OrcBoxes = orctest::OrcFiles;

// The soldier's body box spans 728..808 at x 0, and an orc's is the same 80 wide offset by their
// distance d. The open spans overlap exactly when −80 < d < 80.
TEST_F(OrcBoxes, BodyContactOnTheGroundLineNeedsLessThanEightyApart) {
    const double soldierX = 100;
    const struct {
        double distance;  // orc x minus soldier x
        bool contact;
    } cases[] = {{-200, false}, {-80, false}, {-79, true}, {-79.5, true}, {0, true},
                 {79, true},    {79.9, true}, {80, false}, {80.5, false}};
    auto orc = MakeOrc(0);
    ASSERT_TRUE(orc);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        orc->positionX = soldierX + c.distance;
        EXPECT_EQ(orc->CheckCollisionWithPlayer(soldierX, 0), c.contact);
    }
}

// Facing right, the sword spans 768..918 from his x, and the orc spans 728 + d..808 + d. The
// overlap needs −40 < d < 190, and facing left it mirrors to −190 < d < 40. The ends are excluded.
TEST_F(OrcBoxes, SwordReachesOnTheSideTheSoldierFaces) {
    const double soldierX = -250;
    const struct {
        bool facingLeft;
        double distance;  // orc x minus soldier x
        bool hit;
    } cases[] = {
        {false, -40, false},  {false, -39, true},  {false, 0, true},    {false, 189, true},
        {false, 189.5, true}, {false, 190, false}, {true, -190, false}, {true, -189.5, true},
        {true, -189, true},   {true, 0, true},     {true, 39, true},    {true, 40, false},
    };
    auto orc = MakeOrc(0);
    ASSERT_TRUE(orc);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.facingLeft ? "left " : "right ") << c.distance);
        orc->positionX = soldierX + c.distance;
        EXPECT_EQ(orc->CheckCollisionWithPlayerAttack(soldierX, 0, c.facingLeft), c.hit);
    }
}

TEST_F(OrcBoxes, OffTheGroundLineTheHeightsDecide) {
    auto orc = MakeOrc(0);
    ASSERT_TRUE(orc);
    // The body box spans 676.8..756.8, the sword's 641.8..791.8, the orc's 80 from its top.
    const struct {
        double raise;  // added to the orc's positionY
        bool body;
        bool sword;
    } cases[] = {{-90, false, true}, {-75, true, true},    {75, true, true},
                 {90, false, true},  {-120, false, false}, {120, false, false}};
    // A raise of ±90 misses the 80-high body span but meets the 150-high sword span. A raise of
    // ±120 misses both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raise);
        orc->positionY = game::groundOffsetY + c.raise;
        EXPECT_EQ(orc->CheckCollisionWithPlayer(0, 0), c.body);
        EXPECT_EQ(orc->CheckCollisionWithPlayerAttack(0, 0, false), c.sword);
    }
}

// The box depends only on the orc's position, never on the size of the picture.
TEST_F(OrcBoxes, BoundsAreTheSameForEveryFrameSize) {
    const struct { int width, height; } sizes[] = {{8, 6}, {7, 5}, {1, 1}, {100, 100}, {153, 103}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        orctest::WriteOrcFile(orctest::OrcSprite(1, {}, size.width, size.height));
        auto orc = MakeOrc(100);
        ASSERT_TRUE(orc);
        const game::Bounds box = orc->GetBounds();
        EXPECT_DOUBLE_EQ(box.x, 100 + 728);
        EXPECT_DOUBLE_EQ(box.y, game::groundOffsetY + 472);
        EXPECT_EQ(box.width, 80);
        EXPECT_EQ(box.height, 80);
    }
}

using OrcDrawing = orctest::OrcFiles;

// The default right = −1 and bottom = −1 make an empty rectangle.
struct Rect {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
    bool operator==(const Rect&) const = default;
};

Rect CoveredRect(const std::vector<uint8_t>& pixels) {
    // Starts inverted, so a screen with no opaque pixel returns left > right.
    Rect rect{game::screenWidth, game::screenHeight, -1, -1};
    for (int y = 0; y < game::screenHeight; ++y) {
        for (int x = 0; x < game::screenWidth; ++x) {
            if (pixels[(static_cast<size_t>(y) * game::screenWidth + x) * 4 + 3] != 0) {
                rect.left = std::min(rect.left, x);
                rect.right = std::max(rect.right, x);
                rect.top = std::min(rect.top, y);
                rect.bottom = std::max(rect.bottom, y);
            }
        }
    }
    return rect;
}

TEST_F(OrcDrawing, MirroredOrcOccupiesTheSameRectangle) {
    auto orc = MakeOrc(100);
    ASSERT_TRUE(orc);
    auto drawn = [&](bool facingLeft) {
        auto screen = engine::Image::Blank(game::screenWidth, game::screenHeight);
        orc->facingLeft = facingLeft;
        orc->Draw(*screen);
        return screen->ReadPixels();
    };
    const std::vector<uint8_t> right = drawn(false);
    const std::vector<uint8_t> left = drawn(true);

    const Rect rect = CoveredRect(right);
    // The picture is scaled 10 times, 8 × 6 to 80 × 60, and centred on 768 + x, so its left edge
    // is 40 to the left of that.
    EXPECT_EQ(rect.left, 768 + 100 - 40);
    EXPECT_EQ(rect.right - rect.left + 1, orctest::frameWidth * 10);
    EXPECT_EQ(rect.bottom - rect.top + 1, orctest::frameHeight * 10);
    EXPECT_EQ(CoveredRect(left), rect);

    auto red = [](const std::vector<uint8_t>& pixels, int x, int y) {
        return pixels[(static_cast<size_t>(y) * game::screenWidth + x) * 4];
    };
    for (int column = 0; column < orctest::frameWidth; ++column) {
        SCOPED_TRACE(column);
        // Samples the middle of each 10-pixel block, away from any edge where scaling could blend
        // neighbouring columns.
        const int x = rect.left + column * 10 + 5;
        EXPECT_EQ(red(right, x, rect.top), orctest::RedOf(column));
        // Mirroring puts source column 7 − c in drawn column c, inside the same rectangle.
        EXPECT_EQ(red(left, x, rect.top), orctest::RedOf(orctest::frameWidth - 1 - column));
    }
}

}  // namespace
