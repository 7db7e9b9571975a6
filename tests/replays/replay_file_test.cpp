/*
 * Tests the replay file format: encoding a recording, decoding it, and reading its ticks back
 * through Playback. sampleRecording builds a fixed recording with AddTick, AddEvent and Finish,
 * and the round-trip tests compare the decoded fields with it, while heldTicks expands the runs
 * back to one value per tick. The other tests decode every prefix of a good file, or bytes built
 * with header, headerTwo and with, and check the error kind and exact text for each.
 */
#include "replay/replay_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "replay/replay_cursor.h"

namespace {

using replay::Replay;

Replay sampleRecording() {
    Replay recording;
    recording.gameVersion = "1.0.0";
    // These nine values form five runs (0 x2, 1 x3, 4, 6 x2, 0); the 20000 ticks of 2 make the
    // sixth, six in all.
    for (uint8_t held : {0, 0, 1, 1, 1, 4, 6, 6, 0}) {
        replay::AddTick(recording, held);
    }
    // Added after nine ticks, so the decoded event's tick is 9.
    replay::AddEvent(recording, replay::EventKind::SoldierHurt);
    // A run long enough to need a length of several bytes.
    for (int i = 0; i < 20000; ++i) {
        replay::AddTick(recording, 2);
    }
    replay::AddEvent(recording, replay::EventKind::OrcKilled);
    replay::AddEvent(recording, replay::EventKind::OrcKilled);
    // Called with 20009 ticks recorded, so the outcome read back is {2, 20009, GameOver}.
    replay::Finish(recording, 2, replay::Ending::GameOver);
    return recording;
}

std::vector<uint8_t> heldTicks(const Replay& recording) {
    std::vector<uint8_t> ticks;
    replay::Playback playback(recording);
    // Next gives one held value per tick and an empty optional once the runs are used up.
    while (auto held = playback.Next()) {
        ticks.push_back(*held);
    }
    return ticks;
}

TEST(ReplayFile, RoundTripKeepsEveryTickEventAndTheOutcome) {
    const Replay recording = sampleRecording();
    EXPECT_EQ(recording.runs.size(), 6u);  // equal neighbours share a run
    const auto bytes = replay::Encode(recording);
    auto read = replay::Decode(bytes);
    ASSERT_TRUE(read) << read.error().Text();
    EXPECT_EQ(read->gameVersion, "1.0.0");
    EXPECT_EQ(read->tickCount, 20009u);
    EXPECT_EQ(read->outcome, (replay::Outcome{2, 20009, replay::Ending::GameOver}));
    EXPECT_EQ(read->events, recording.events);
    EXPECT_EQ(read->runs, recording.runs);
    const auto ticks = heldTicks(*read);
    ASSERT_EQ(ticks.size(), 20009u);
    EXPECT_EQ(std::vector<uint8_t>(ticks.begin(), ticks.begin() + 9),
              (std::vector<uint8_t>{0, 0, 1, 1, 1, 4, 6, 6, 0}));
    EXPECT_EQ(ticks.back(), 2);
    EXPECT_EQ(read->events[0].tick, 9u);
}

// Format 2 keeps the rules and art a game was played under; a recording without them is written
// as format 1, as files made before them were, and reads back without them.
TEST(ReplayFile, TheIdentityRoundTripsAndItsAbsenceIsFormatOne) {
    Replay recording = sampleRecording();
    recording.identity = replay::Identity{.rules = 7, .artDigest = 0x5e1c0a9b3f2d4e61};
    recording.artChangedTick = 812;
    const auto bytes = replay::Encode(recording);
    // Byte 4 is the low byte of the little-endian format version.
    EXPECT_EQ(bytes[4], 2);
    auto read = replay::Decode(bytes);
    ASSERT_TRUE(read) << read.error().Text();
    EXPECT_EQ(read->identity, recording.identity);
    EXPECT_EQ(read->artChangedTick, 812u);
    EXPECT_EQ(read->runs, recording.runs);
    EXPECT_EQ(replay::DescribeIdentity(*read->identity), "rules 7 with art 5e1c0a9b3f2d4e61");

    recording.identity.reset();
    const auto formatOne = replay::Encode(recording);
    EXPECT_EQ(formatOne[4], 1);
    // The identity adds 16 bytes: 4 for the rules, 8 for the art digest and 4 for the tick in
    // which the art changed.
    EXPECT_EQ(formatOne.size() + 16, bytes.size());
    auto readOne = replay::Decode(formatOne);
    ASSERT_TRUE(readOne) << readOne.error().Text();
    EXPECT_FALSE(readOne->identity);
    EXPECT_EQ(readOne->artChangedTick, 0u);
    EXPECT_EQ(readOne->events, recording.events);
}

TEST(ReplayFile, AnEmptyGameRoundTrips) {
    Replay empty;
    // Zero ticks must still encode and decode, with Playback yielding nothing.
    replay::Finish(empty, 0, replay::Ending::Stopped);
    auto read = replay::Decode(replay::Encode(empty));
    ASSERT_TRUE(read) << read.error().Text();
    EXPECT_EQ(read->tickCount, 0u);
    EXPECT_TRUE(heldTicks(*read).empty());
}

// Every cut of a good file is refused, never read past its end, and never taken for a shorter
// game.
TEST(ReplayFile, EveryTruncationIsRefused) {
    const auto bytes = replay::Encode(sampleRecording());
    // Tries every proper prefix, from no bytes up to one byte short.
    for (size_t size = 0; size < bytes.size(); ++size) {
        auto read = replay::Decode(std::span(bytes.data(), size));
        ASSERT_FALSE(read) << "cut at " << size;
        EXPECT_TRUE(read.error().Kind() == replay::ErrorDamaged ||
                    read.error().Kind() == replay::ErrorNotReplay)
            << size << ": " << read.error().Text();
    }
}

struct BadBytes {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string_view kind;
    const char* text;
};

std::vector<uint8_t> header(uint16_t version, uint32_t ticks, uint32_t kills, uint32_t endTick,
                            uint8_t ending) {
    // The magic word and the version, low byte first, then two fixed bytes; ticks, kills and the
    // result's tick follow as 32-bit little-endian values, and the ending byte closes the header.
    std::vector<uint8_t> bytes = {'Q', 'B', 'R', 'P', static_cast<uint8_t>(version),
                                  static_cast<uint8_t>(version >> 8), 1, '1'};
    for (uint32_t value : {ticks, kills, endTick}) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    }
    bytes.push_back(ending);
    return bytes;
}

// A version 2 header: the identity (rules 1, art 0) with the art changed in `artChanged`.
std::vector<uint8_t> headerTwo(uint32_t ticks, uint32_t artChanged) {
    // Format 2: the same fixed bytes, rules 1 as four bytes and an all-zero 8-byte art digest;
    // then the art-change tick, the ticks, no kills, the result's tick equal to ticks, and ending
    // 2.
    std::vector<uint8_t> bytes = {'Q', 'B', 'R', 'P', 2, 0, 1, '1', 1, 0, 0, 0};
    bytes.insert(bytes.end(), 8, 0);
    for (uint32_t value : {artChanged, ticks, 0u, ticks}) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    }
    bytes.push_back(2);
    return bytes;
}

std::vector<uint8_t> with(std::vector<uint8_t> bytes, std::vector<uint8_t> more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

TEST(ReplayFile, BadBytesAreRefusedWithTheirReason) {
    // An event count of zero, as four bytes; runs follow as a held byte and a length.
    const auto noEvents = std::vector<uint8_t>{0, 0, 0, 0};
    // In "ticks far beyond the file" the run {1, 5} covers 5 of 4000000000 ticks. An event is a
    // four-byte tick and a kind byte, so {2,0,0,0,1} puts tick 2 after a one-tick game. The
    // "length over 32 bits" case has four full 7-bit bytes and then 0x7f, 35 bits, while "endless
    // length" sets the continuation bit on every byte to the file's end.
    const std::vector<BadBytes> cases = {
        {"empty", {}, replay::ErrorNotReplay, "not a replay (too short)"},
        {"a PNG", {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a}, replay::ErrorNotReplay,
         "not a replay (no replay magic word)"},
        {"newer", with(header(3, 0, 0, 0, 2), noEvents), replay::ErrorNewerVersion,
         "format version 3 is newer than this game reads (2)"},
        {"identity cut short", header(2, 0, 0, 0, 2), replay::ErrorDamaged,
         "cut short in the identity"},
        {"version 0", with(header(0, 0, 0, 0, 2), noEvents), replay::ErrorDamaged,
         "format version 0 does not exist"},
        {"art changed after the end", with(with(headerTwo(1, 2), noEvents), {0, 1}),
         replay::ErrorDamaged, "the art changed in tick 2, after the last tick, 1"},
        {"ending", with(header(1, 0, 0, 0, 9), noEvents), replay::ErrorDamaged,
         "unknown ending 9"},
        {"result tick", with(header(1, 1, 0, 0, 2), noEvents), replay::ErrorDamaged,
         "the result's tick 0 is not the last tick, 1"},
        {"ticks far beyond the file",
         with(with(header(1, 4000000000u, 0, 4000000000u, 1), noEvents), {1, 5}),
         replay::ErrorDamaged, "the file holds the input of 5 of its 4000000000 ticks"},
        {"events beyond the file", with(header(1, 0, 0, 0, 2), {0xff, 0xff, 0xff, 0xff}),
         replay::ErrorDamaged, "4294967295 events are more than the file holds"},
        {"event after the end",
         with(with(header(1, 1, 0, 1, 2), {1, 0, 0, 0}), {2, 0, 0, 0, 1, 0, 1}),
         replay::ErrorDamaged, "event 1's tick 2 is out of order"},
        {"event kind", with(with(header(1, 1, 0, 1, 2), {1, 0, 0, 0}), {1, 0, 0, 0, 7, 0, 1}),
         replay::ErrorDamaged, "event 1 has unknown kind 7"},
        {"held bits", with(with(header(1, 1, 0, 1, 2), noEvents), {8, 1}), replay::ErrorDamaged,
         "input bits 0x08 name no control"},
        {"empty run", with(with(header(1, 1, 0, 1, 2), noEvents), {0, 0, 0, 1}),
         replay::ErrorDamaged, "an input run of no ticks"},
        {"runs past the count", with(with(header(1, 1, 0, 1, 2), noEvents), {0, 2}),
         replay::ErrorDamaged, "the input runs past its 1 ticks"},
        {"length over 32 bits",
         with(with(header(1, 1, 0, 1, 2), noEvents), {0, 0xff, 0xff, 0xff, 0xff, 0x7f}),
         replay::ErrorDamaged, "input is longer than 32 bits"},
        {"endless length",
         with(with(header(1, 1, 0, 1, 2), noEvents), {0, 0x81, 0x80, 0x80, 0x80, 0x80, 0x80}),
         replay::ErrorDamaged, "input is longer than 32 bits"},
    };
    for (const BadBytes& c : cases) {
        auto read = replay::Decode(c.bytes);
        ASSERT_FALSE(read) << c.name;
        EXPECT_EQ(read.error().Kind(), c.kind) << c.name;
        EXPECT_EQ(read.error().Text(), c.text) << c.name;
    }
}

}  // namespace
