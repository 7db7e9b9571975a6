// The orcs' part of a tick, driven through updateOrcLogic on a Game set up by hand: the spawn
// schedule, removal and counting, the sword, and the touch that hurts or kills the soldier.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "engine/audio.h"
#include "game/game.h"
#include "game/rules.h"
#include "orc_fixture.h"

namespace {

using game::Orc;

constexpr int64_t soldierHurtStart = 20;
constexpr int64_t soldierDeathStart = 26;

class Combat : public orctest::OrcFiles {
  protected:
    void SetUp() override {
        orctest::OrcFiles::SetUp();
        g.currentFrame = 3;
        g.frameTimer = 0.05;
        g.frameDuration = game::animationFrameSeconds;
        g.hurtFrameStart = soldierHurtStart;
        g.deathFrameStart = soldierDeathStart;
        g.walkSpeed = game::soldierWalkSpeed;
        g.playerState = game::PlayerStateAlive;
        g.playerHealth = game::soldierFullHealth;
        g.flashVisible = true;
        g.spawnInterval = game::firstSpawnInterval;
    }
    // Appends a new orc at x and returns it.
    Orc& AddOrc(double x) {
        auto orc = MakeOrc(x);
        EXPECT_TRUE(orc);
        g.orcs.push_back(std::move(orc));
        return *g.orcs.back();
    }

    // Keeps the orcs from touching the soldier, for tests of spawning alone.
    void SoldierUntouchable() { g.playerState = game::PlayerStateHurt; }

    game::Game g;
};

// --- Spawn schedule ---------------------------------------------------------------------------

TEST_F(Combat, FirstTimedSpawnComesInTick540OnTheRight) {
    SoldierUntouchable();
    AddOrc(game::firstOrcX);
    for (int tick = 1; tick <= 539; ++tick) {
        g.updateOrcLogic();
        ASSERT_EQ(g.orcs.size(), 1u) << "tick " << tick;
    }
    EXPECT_LT(g.spawnTimer, game::firstSpawnInterval);
    g.updateOrcLogic();
    ASSERT_EQ(g.orcs.size(), 2u);
    EXPECT_EQ(g.spawnTimer, 0);
    EXPECT_EQ(g.spawnInterval, game::firstSpawnInterval * game::spawnIntervalFactor);
    // Spawned at +968 and already updated in its first tick: one step toward the soldier.
    EXPECT_EQ(game::spawnDistanceX, 968);
    EXPECT_EQ(g.orcs[1]->positionX, game::spawnDistanceX - game::baseOrcSpeed);
    EXPECT_TRUE(g.orcs[1]->facingLeft);
}

TEST_F(Combat, SpawnSideFollowsTheCountOfOrcsNotAnAlternation) {
    g.spawnOrc();
    ASSERT_EQ(g.orcs.size(), 1u);
    EXPECT_EQ(g.orcs.back()->positionX, -game::spawnDistanceX);
    EXPECT_EQ(g.orcs.back()->positionY, game::groundOffsetY);
    g.spawnOrc();
    EXPECT_EQ(g.orcs.back()->positionX, game::spawnDistanceX);

    // A dying orc still counts; a removed one does not, so the right side comes twice in a row.
    g.orcs.front()->state = game::OrcStateDeath;
    g.orcs.erase(g.orcs.begin() + 1);
    g.spawnOrc();
    EXPECT_EQ(g.orcs.back()->positionX, game::spawnDistanceX);
    g.spawnOrc();
    EXPECT_EQ(g.orcs.back()->positionX, -game::spawnDistanceX);
}

TEST_F(Combat, IntervalReachesItsFloorWithThe57thSpawnAndThenSpawnsEvery31Ticks) {
    for (int spawn = 1; spawn <= 56; ++spawn) {
        g.spawnOrc();
    }
    ASSERT_EQ(g.orcs.size(), 56u);
    EXPECT_GT(g.spawnInterval, game::spawnIntervalFloor);
    g.spawnOrc();
    EXPECT_EQ(g.spawnInterval, game::spawnIntervalFloor);
    g.spawnOrc();
    EXPECT_EQ(g.spawnInterval, game::spawnIntervalFloor);

    SoldierUntouchable();
    g.orcs.clear();
    g.spawnTimer = 0;
    std::vector<int> spawnTicks;
    for (int tick = 1; tick <= 93; ++tick) {
        const size_t before = g.orcs.size();
        g.updateOrcLogic();
        if (g.orcs.size() > before) {
            spawnTicks.push_back(tick);
        }
    }
    EXPECT_EQ(spawnTicks, (std::vector<int>{31, 62, 93}));
}

TEST_F(Combat, SpawnedOrcsWalkFasterTheMoreOrcsWereKilled) {
    const struct {
        int64_t killed;
        double speed;
    } cases[] = {{0, 2}, {1, 2.1}, {10, 3}, {20, 4}, {100, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.killed);
        g.orcsKilled = c.killed;
        g.spawnOrc();
        EXPECT_EQ(g.orcs.back()->walkSpeed, c.speed);
    }
    // Orcs already on the field keep the speed they were given.
    EXPECT_EQ(g.orcs.front()->walkSpeed, game::baseOrcSpeed);
}

TEST_F(Combat, FailedSpawnLogsOneLineAndOnlyRestartsTheTimer) {
    std::filesystem::remove("assets/Orc.aseprite");
    const std::string cause = aseprite::LoadFile("assets/Orc.aseprite").error().Text();
    g.spawnTimer = g.spawnInterval;

    testing::internal::CaptureStderr();
    g.updateOrcLogic();
    const std::string logged = testing::internal::GetCapturedStderr();

    const std::regex line(
        R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} Failed to create new orc: (.*)\n)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(logged, match, line)) << logged;
    EXPECT_EQ(match[1].str(), cause);
    EXPECT_TRUE(g.orcs.empty());
    EXPECT_EQ(g.spawnInterval, game::firstSpawnInterval);
    EXPECT_EQ(g.spawnTimer, 0);
    EXPECT_EQ(g.playerHealth, game::soldierFullHealth);

    // The next spawn tries again.
    orctest::WriteOrcFile(orctest::OrcSprite(orctest::standardFrames, orctest::StandardTags()));
    g.spawnTimer = g.spawnInterval;
    g.updateOrcLogic();
    EXPECT_EQ(g.orcs.size(), 1u);
}

// --- Removal ------------------------------------------------------------------------------------

// An orc one update away from its sixth vanish.
void OnItsLastFlash(Orc& orc) {
    orc.health = 0;
    orc.state = game::OrcStateDeath;
    orc.deathTimer = 0;
    orc.flashTimer = 0;
    orc.flashVisible = true;
    orc.flashCount = 5;
}

TEST_F(Combat, FinishedOrcIsCountedAndDroppedInTheTickItsFlashingEnds) {
    Orc& oldest = AddOrc(-600);
    OnItsLastFlash(AddOrc(10));
    Orc& newest = AddOrc(600);
    g.isAttacking = true;

    g.updateOrcLogic();
    EXPECT_EQ(g.orcsKilled, 1);
    ASSERT_EQ(g.orcs.size(), 2u);
    EXPECT_EQ(g.orcs[0].get(), &oldest);
    EXPECT_EQ(g.orcs[1].get(), &newest);
    EXPECT_EQ(oldest.positionX, -598) << "the pass goes on past a removal";
    EXPECT_EQ(g.playerHealth, game::soldierFullHealth);
    EXPECT_EQ(g.playerState, game::PlayerStateAlive);
}

// --- The sword ----------------------------------------------------------------------------------

TEST_F(Combat, SwordStrikesEveryLivingOrcWithinReachOnTheSideFaced) {
    Orc& near = AddOrc(100);  // in reach after its step, 98 away: no touch
    Orc& far = AddOrc(150);   // in reach at 148
    Orc& beyond = AddOrc(300);
    Orc& behind = AddOrc(-100);
    g.isAttacking = true;

    g.updateOrcLogic();
    EXPECT_EQ(near.GetHealth(), 2);
    EXPECT_EQ(far.GetHealth(), 2);
    EXPECT_EQ(beyond.GetHealth(), 3);
    EXPECT_EQ(behind.GetHealth(), 3);
    EXPECT_EQ(near.knockbackX, game::knockbackSpeed) << "pushed away from the soldier";

    // Still hurt on the next tick of the swing: no health taken.
    g.updateOrcLogic();
    EXPECT_EQ(near.GetHealth(), 2);

    // Facing left the orc behind him is struck.
    g.facingLeft = true;
    g.updateOrcLogic();
    EXPECT_EQ(behind.GetHealth(), 2);
    EXPECT_EQ(g.playerHealth, game::soldierFullHealth);
}

// Through whole ticks: the input step starts the stroke before the orc pass of the same tick, and
// the animation step ends it before the orc pass of the tick it runs out in.
TEST_F(Combat, SwordIsLiveFromTheTickTheStrokeStartsToTheTickBeforeItEnds) {
    g.attackFrameStart = 10;  // a one-frame stroke: 7 ticks
    g.attackFrameEnd = 10;
    g.frameTimer = 0;
    Orc& first = AddOrc(100);
    ASSERT_TRUE(g.UpdateWith({.swing = true}));
    EXPECT_TRUE(g.isAttacking);
    EXPECT_EQ(first.GetHealth(), 2);

    for (int tick = 2; tick <= 5; ++tick) {
        ASSERT_TRUE(g.UpdateWith({}));
    }
    Orc& inTime = AddOrc(100);
    ASSERT_TRUE(g.UpdateWith({}));  // tick 6
    EXPECT_TRUE(g.isAttacking);
    EXPECT_EQ(inTime.GetHealth(), 2);

    Orc& tooLate = AddOrc(100);
    ASSERT_TRUE(g.UpdateWith({}));  // tick 7
    EXPECT_FALSE(g.isAttacking);
    EXPECT_EQ(tooLate.GetHealth(), 3);
}

TEST_F(Combat, SwordDoesNothingWithoutASwing) {
    Orc& orc = AddOrc(100);
    g.isAttacking = false;
    g.updateOrcLogic();
    EXPECT_EQ(orc.GetHealth(), 3);
    EXPECT_EQ(orc.state, game::OrcStateWalk);
}

TEST_F(Combat, KillingBlowKeepsThatOrcFromTouchingButNotTheOthers) {
    Orc& older = AddOrc(-30);  // touching and in reach; survives its blow
    Orc& dying = AddOrc(20);   // touching and in reach, one hit from death
    dying.health = 1;
    g.isAttacking = true;

    g.updateOrcLogic();
    EXPECT_EQ(dying.state, game::OrcStateDeath);
    EXPECT_EQ(dying.GetHealth(), 0);
    EXPECT_EQ(older.GetHealth(), 2);
    EXPECT_EQ(older.state, game::OrcStateHurt);
    // Only the hurt but living older orc touched him, from his left.
    EXPECT_EQ(g.playerHealth, game::soldierFullHealth - game::touchDamage);
    EXPECT_EQ(g.positionX, game::touchKnockback);
    EXPECT_FALSE(g.isAttacking);
}

// --- Touches ------------------------------------------------------------------------------------

TEST_F(Combat, OnlyTheNewestTouchingOrcHurtsAndTheOlderOnesWaitForTheNextTick) {
    Orc& oldest = AddOrc(-50);
    Orc& middle = AddOrc(30);
    Orc& newest = AddOrc(60);
    g.isWalking = true;

    g.updateOrcLogic();
    EXPECT_EQ(newest.positionX, 58);
    EXPECT_EQ(g.playerHealth, game::soldierFullHealth - game::touchDamage);
    EXPECT_EQ(g.playerState, game::PlayerStateHurt);
    EXPECT_EQ(g.currentFrame, soldierHurtStart);
    EXPECT_EQ(g.frameTimer, 0);
    EXPECT_FALSE(g.isWalking);
    EXPECT_EQ(g.positionX, -game::touchKnockback) << "pushed away from the newest orc";
    for (const Orc* orc : {&oldest, &middle}) {
        EXPECT_EQ(orc->frameTimer, 0) << "not updated in this tick";
    }
    EXPECT_EQ(oldest.positionX, -50);
    EXPECT_EQ(middle.positionX, 30);

    // While he is hurt nothing touches him, and every orc is updated again.
    g.updateOrcLogic();
    EXPECT_EQ(g.playerHealth, game::soldierFullHealth - game::touchDamage);
    EXPECT_EQ(oldest.positionX, -52);
    EXPECT_EQ(middle.positionX, 28);
}

TEST_F(Combat, TenthTouchFromFullHealthKills) {
    for (int touch = 1; touch <= 10; ++touch) {
        SCOPED_TRACE(touch);
        g.orcs.clear();
        AddOrc(g.positionX + 10);
        g.playerState = game::PlayerStateAlive;
        g.isAttacking = true;  // a blow that the orc survives leaves it able to touch
        g.isWalking = true;
        g.updateOrcLogic();
        EXPECT_FALSE(g.isAttacking);
        EXPECT_FALSE(g.isWalking);
        EXPECT_EQ(g.playerHealth, game::soldierFullHealth - game::touchDamage * touch);
        if (touch < 10) {
            EXPECT_EQ(g.playerState, game::PlayerStateHurt);
            EXPECT_EQ(g.currentFrame, soldierHurtStart);
        }
    }
    EXPECT_EQ(g.playerHealth, 0);
    EXPECT_EQ(g.playerState, game::PlayerStateDying);
    EXPECT_EQ(g.currentFrame, soldierDeathStart);
    EXPECT_EQ(g.frameTimer, 0);
    EXPECT_EQ(g.deathTimer, game::deathSeconds);
}

TEST_F(Combat, TouchBelowZeroHealthIsHeldAtZero) {
    g.playerHealth = 4;
    AddOrc(10);
    g.updateOrcLogic();
    EXPECT_EQ(g.playerHealth, 0);
    EXPECT_EQ(g.playerState, game::PlayerStateDying);
}

TEST_F(Combat, KnockBackGoesAwayFromTheOrcAndStaysOnScreen) {
    constexpr double push = game::touchKnockback;
    constexpr double edge = game::soldierPositionLimit;
    const struct {
        double soldierX;
        double orcX;  // before the orc's step toward him
        double after;
    } cases[] = {
        {0, 0, push},         // the very same x: to the right
        {0, 50, -push},       // the orc on his right
        {0, -50, push},       // the orc on his left
        {700, 650, edge},     // cut short at the right edge
        {-700, -650, -edge},  // and at the left edge
        {edge, edge, edge},  {-720, -700, -edge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.soldierX << " " << c.orcX);
        g.orcs.clear();
        g.positionX = c.soldierX;
        g.playerState = game::PlayerStateAlive;
        AddOrc(c.orcX);
        g.updateOrcLogic();
        ASSERT_EQ(g.playerState, game::PlayerStateHurt);
        EXPECT_EQ(g.positionX, c.after);
    }
}

// --- Cues ---------------------------------------------------------------------------------------

// A short tone as a 16-bit stereo WAV, encoded to MP3 by lame: a sound an effect player can start.
std::string WriteCueMp3(const std::string& name) {
    constexpr int rate = 44100;
    constexpr int frames = rate / 10;
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        const auto value = static_cast<int16_t>((i / 50) % 2 == 0 ? 8000 : -8000);
        samples.insert(samples.end(), {value, value});
    }
    const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    auto put32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<char*>(&v), 4); };
    auto put16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<char*>(&v), 2); };
    const std::string wav = name + ".wav";
    {
        std::ofstream out(wav, std::ios::binary);
        out.write("RIFF", 4);
        put32(out, 36 + dataBytes);
        out.write("WAVEfmt ", 8);
        put32(out, 16);
        put16(out, 1);  // PCM
        put16(out, 2);
        put32(out, rate);
        put32(out, rate * 4);
        put16(out, 4);
        put16(out, 16);
        out.write("data", 4);
        put32(out, dataBytes);
        out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
    }
    const std::string mp3 = name + ".mp3";
    const std::string command = "lame --quiet " + wav + " " + mp3;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return mp3;
}

std::unique_ptr<engine::SoundPlayer> CuePlayer(engine::AudioContext& context,
                                               const std::string& mp3) {
    auto file = engine::SoundFile::Open(mp3);
    EXPECT_TRUE(file) << file.error().Text();
    auto stream = engine::SoundStream::DecodeMp3(std::move(*file));
    EXPECT_TRUE(stream) << stream.error().Text();
    auto player = engine::SoundPlayer::Create(context, std::move(*stream));
    EXPECT_TRUE(player) << player.error().Text();
    return std::move(*player);
}

TEST_F(Combat, CuesSoundForBlowsThatTakeHealthOnly) {
    auto context = engine::AudioContext::Open(44100);
    ASSERT_TRUE(context) << context.error().Text();
    g.audioContext = std::move(*context);
    g.orcHitPlayer = CuePlayer(*g.audioContext, WriteCueMp3("hit"));
    g.orcDiePlayer = CuePlayer(*g.audioContext, WriteCueMp3("die"));
    ASSERT_TRUE(g.orcHitPlayer && g.orcDiePlayer);

    enum Setup { Fresh, LastHit, Hurt, Dying };
    const struct {
        const char* name;
        std::vector<Setup> orcs;  // placed 100, 140, ... to the soldier's right, out of touch
        bool attacking;
        bool facingLeft;
        int64_t hits, deaths;
    } cases[] = {
        {"a blow the orc survives", {Fresh}, true, false, 1, 0},
        {"a killing blow", {LastHit}, true, false, 0, 1},
        {"a blow on a hurt orc", {Hurt}, true, false, 0, 0},
        {"a dying orc in reach", {Dying}, true, false, 0, 0},
        {"no swing", {Fresh, LastHit}, false, false, 0, 0},
        {"facing away", {Fresh, LastHit}, true, true, 0, 0},
        {"one survives, one dies", {Fresh, LastHit}, true, false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.orcs.clear();
        double x = 100;
        for (Setup setup : c.orcs) {
            Orc& orc = AddOrc(x);
            x += 40;
            if (setup == LastHit) {
                orc.health = 1;
            } else if (setup == Hurt) {
                orc.TakeDamage(0);
            } else if (setup == Dying) {
                orc.health = 1;
                orc.TakeDamage(0);
            }
        }
        g.isAttacking = c.attacking;
        g.facingLeft = c.facingLeft;
        const int64_t hitsBefore = g.orcHitPlayer->Starts();
        const int64_t deathsBefore = g.orcDiePlayer->Starts();
        g.updateOrcLogic();
        EXPECT_EQ(g.orcHitPlayer->Starts() - hitsBefore, c.hits);
        EXPECT_EQ(g.orcDiePlayer->Starts() - deathsBefore, c.deaths);
        EXPECT_EQ(g.playerHealth, game::soldierFullHealth);
    }
}

}  // namespace
