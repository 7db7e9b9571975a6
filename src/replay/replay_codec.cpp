// The replay file's bytes: a header (with the identity from version 2 on), the events, then the
// input runs to the end of the file.
// A run is its held bits in one byte and its length as an unsigned LEB128 number, so a run of
// fewer than 128 ticks takes two bytes.
#include <algorithm>
#include <cstring>
#include <limits>

#include "common/format.h"
#include "replay/replay_file.h"

namespace replay {
namespace {

// Each event is a four-byte tick and a one-byte kind. readEvents divides the bytes that remain by
// this size to bound the event count.
constexpr size_t eventBytes = 5;
constexpr int longestLengthBytes = 5;  // 32 bits in 7-bit groups
// The game version's length goes out in one byte, so Encode cuts the text to at most 255 bytes.
constexpr size_t longestVersionText = 255;

// Appends encoded bytes in order. Every multi-byte number is written least significant byte first,
// the order ByteReader::Little reads.
class ByteWriter {
  public:
    void U8(uint8_t value) { bytes_.push_back(value); }
    void U16(uint16_t value) { little(value, 2); }
    void U32(uint32_t value) { little(value, 4); }
    void U64(uint64_t value) {
        // The low 32 bits go first, then the high ones, the order in which readIdentity reads
        // digestLow and then digestHigh.
        U32(static_cast<uint32_t>(value));
        U32(static_cast<uint32_t>(value >> 32));
    }
    void Raw(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
    // Unsigned LEB128: seven bits per byte, lowest group first, with the high bit set on every
    // byte but the last. For 300 the bytes are 0xAC (the low seven bits, 44, plus 0x80) and then
    // 0x02, since 300 >> 7 is 2.
    void Length(uint32_t value) {
        while (value >= 0x80) {
            U8(static_cast<uint8_t>(value | 0x80));
            value >>= 7;
        }
        U8(static_cast<uint8_t>(value));
    }
    // Hands over the buffer by move, so this is the last call on a writer.
    std::vector<uint8_t> Take() { return std::move(bytes_); }

  private:
    // Writes the low `count` bytes of value, lowest first; U16 passes 2 and U32 passes 4.
    void little(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            U8(static_cast<uint8_t>(value >> (8 * i)));
        }
    }
    std::vector<uint8_t> bytes_;
};

// Reads from the front of the bytes and never past their end; a read past it fails with `what`
// was being read.
class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // at_ never passes the span's size, because every read checks Remaining or AtEnd first, so
    // this subtraction cannot wrap.
    size_t Remaining() const { return bytes_.size() - at_; }
    bool AtEnd() const { return at_ == bytes_.size(); }

    // Builds a little-endian number from `count` bytes, 1 to 4. A short read consumes nothing,
    // because the check comes before the loop.
    quell::Result<uint32_t> Little(int count, const char* what) {
        if (Remaining() < static_cast<size_t>(count)) {
            return cutShort(what);
        }
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            value |= static_cast<uint32_t>(bytes_[at_++]) << (8 * i);
        }
        return value;
    }
    // Copies `count` raw bytes into a string, so zero bytes inside the text are kept.
    quell::Result<std::string> Text(size_t count, const char* what) {
        if (Remaining() < count) {
            return cutShort(what);
        }
        std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), count);
        at_ += count;
        return text;
    }
    // Reverses ByteWriter::Length. The sum is built in 64 bits so that a fifth byte's extra bits
    // show: a final fifth byte of 0x10 gives 0x10 << 28 = 2^32, which is refused.
    quell::Result<uint32_t> Length(const char* what) {
        uint64_t value = 0;
        for (int i = 0; i < longestLengthBytes; ++i) {
            if (AtEnd()) {
                return cutShort(what);
            }
            const uint8_t byte = bytes_[at_++];
            value |= static_cast<uint64_t>(byte & 0x7f) << (7 * i);
            if ((byte & 0x80) == 0) {
                if (value > std::numeric_limits<uint32_t>::max()) {
                    break;
                }
                return static_cast<uint32_t>(value);
            }
        }
        // Reached in two cases: when the value exceeds 32 bits, and when the fifth byte still has
        // its continuation bit set.
        return quell::Fail(quell::Format("%s is longer than 32 bits", what), ErrorDamaged);
    }

  private:
    tl::unexpected<quell::Error> cutShort(const char* what) const {
        // Every cut-short read is ErrorDamaged and names the part being read, as in "cut short in
        // the tick count".
        return quell::Fail(quell::Format("cut short in the %s", what), ErrorDamaged);
    }
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

// Version 2's rules number, art digest and the tick the art changed in.
quell::Status readIdentity(ByteReader& reader, Replay& recording) {
    // All four fields are read before any is checked. A failed read consumes nothing, and the loop
    // below returns the first failure in field order.
    auto rules = reader.Little(4, "identity");
    auto digestLow = reader.Little(4, "identity");
    auto digestHigh = reader.Little(4, "identity");
    auto artChanged = reader.Little(4, "identity");
    for (const auto* field : {&rules, &digestLow, &digestHigh, &artChanged}) {
        if (!*field) {
            return quell::Fail(field->error());
        }
    }
    // The two halves join high over low: a low word of 0x00000001 and a high word of 0x00000002
    // give 0x0000000200000001.
    recording.identity = Identity{
        .rules = *rules,
        .artDigest = static_cast<uint64_t>(*digestHigh) << 32 | *digestLow,
    };
    // Stored before it is validated; readHeader then checks it against the tick count.
    recording.artChangedTick = *artChanged;
    return {};
}

quell::Status readHeader(ByteReader& reader, Replay& recording) {
    // A file shorter than the magic word is reported as not a replay, not as damaged, so the Text
    // read below cannot run short.
    if (reader.Remaining() < sizeof Magic) {
        return quell::Fail("not a replay (too short)", ErrorNotReplay);
    }
    auto magic = reader.Text(sizeof Magic, "magic word");
    if (!magic || std::memcmp(magic->data(), Magic, sizeof Magic) != 0) {
        return quell::Fail("not a replay (no replay magic word)", ErrorNotReplay);
    }
    auto version = reader.Little(2, "format version");
    if (!version) {
        return quell::Fail(version.error());
    }
    // Only versions 1 to FormatVersion are accepted. A newer one gets its own error kind, so a
    // caller can tell an older game from a broken file.
    if (*version > FormatVersion) {
        return quell::Fail(quell::Format("format version %u is newer than this game reads (%u)",
                                         *version, static_cast<unsigned>(FormatVersion)),
                           ErrorNewerVersion);
    }
    // Checked after the newer-version test; together the two leave only 1 and 2.
    if (*version == 0) {
        return quell::Fail("format version 0 does not exist", ErrorDamaged);
    }
    // The length is a single byte, so the game version text holds 0 to 255 bytes.
    auto versionLength = reader.Little(1, "game version");
    if (!versionLength) {
        return quell::Fail(versionLength.error());
    }
    auto gameVersion = reader.Text(*versionLength, "game version");
    if (!gameVersion) {
        return quell::Fail(gameVersion.error());
    }
    // Only versions above 1 carry the identity. A version 1 file leaves identity empty and
    // artChangedTick at 0, so it passes the art check below.
    if (*version > FormatVersionWithoutIdentity) {
        if (auto identity = readIdentity(reader, recording); !identity) {
            return identity;
        }
    }
    auto tickCount = reader.Little(4, "tick count");
    auto orcsKilled = reader.Little(4, "result");
    auto endTick = reader.Little(4, "result");
    auto ending = reader.Little(1, "result");
    for (const auto* field : {&tickCount, &orcsKilled, &endTick, &ending}) {
        if (!*field) {
            return quell::Fail(field->error());
        }
    }
    // Only the two known Ending values get through to the cast below.
    if (*ending != static_cast<uint32_t>(Ending::GameOver) &&
        *ending != static_cast<uint32_t>(Ending::Stopped)) {
        return quell::Fail(quell::Format("unknown ending %u", *ending), ErrorDamaged);
    }
    // The end tick must equal the tick count, which is what Finish records.
    if (*endTick != *tickCount) {
        return quell::Fail(quell::Format("the result's tick %u is not the last tick, %u", *endTick,
                                         *tickCount),
                           ErrorDamaged);
    }
    if (recording.artChangedTick > *tickCount) {
        return quell::Fail(quell::Format("the art changed in tick %u, after the last tick, %u",
                                         recording.artChangedTick, *tickCount),
                           ErrorDamaged);
    }
    // The remaining header fields are stored only once every check has passed.
    recording.gameVersion = std::move(*gameVersion);
    recording.tickCount = *tickCount;
    recording.outcome = {.orcsKilled = *orcsKilled,
                         .endTick = *endTick,
                         .ending = static_cast<Ending>(*ending)};
    return {};
}

quell::Status readEvents(ByteReader& reader, Replay& recording) {
    auto count = reader.Little(4, "event count");
    if (!count) {
        return quell::Fail(count.error());
    }
    // The count is checked against the bytes that remain before anything is reserved, so a huge
    // count cannot make reserve take more than the file could fill. With 12 bytes left, at most 2
    // events pass (12 / 5).
    if (*count > reader.Remaining() / eventBytes) {
        return quell::Fail(quell::Format("%u events are more than the file holds", *count),
                           ErrorDamaged);
    }
    recording.events.reserve(*count);
    uint32_t previousTick = 0;
    for (uint32_t i = 0; i < *count; ++i) {
        // The count check above leaves five bytes for every event, so these reads cannot run short
        // and are used without a check.
        const uint32_t tick = *reader.Little(4, "events");
        const uint32_t kind = *reader.Little(1, "events");
        if (kind != static_cast<uint32_t>(EventKind::OrcKilled) &&
            kind != static_cast<uint32_t>(EventKind::SoldierHurt)) {
            return quell::Fail(quell::Format("event %u has unknown kind %u", i + 1, kind),
                               ErrorDamaged);
        }
        // Ticks start at 1 and may repeat, for several events in one tick, but never go back, and
        // none may lie past the header's tick count.
        if (tick < previousTick || tick == 0 || tick > recording.tickCount) {
            return quell::Fail(quell::Format("event %u's tick %u is out of order", i + 1, tick),
                               ErrorDamaged);
        }
        previousTick = tick;
        recording.events.push_back({tick, static_cast<EventKind>(kind)});
    }
    return {};
}

quell::Status readRuns(ByteReader& reader, Replay& recording) {
    // The sum is kept in 64 bits, so many runs of up to 2^32 - 1 ticks each cannot wrap before the
    // comparison with the tick count.
    uint64_t ticksHeld = 0;
    while (!reader.AtEnd()) {
        // The loop condition guarantees at least one byte, so this read cannot fail.
        const uint32_t held = *reader.Little(1, "input");
        // A bit outside walk left, walk right and swing is refused.
        if ((held & ~HeldAllBits) != 0) {
            return quell::Fail(quell::Format("input bits 0x%02x name no control", held),
                               ErrorDamaged);
        }
        auto ticks = reader.Length("input");
        if (!ticks) {
            return quell::Fail(ticks.error());
        }
        // A run must stand for at least one tick.
        if (*ticks == 0) {
            return quell::Fail("an input run of no ticks", ErrorDamaged);
        }
        ticksHeld += *ticks;
        // Checked after each run, so an overlong input fails at the first run that crosses the
        // tick count.
        if (ticksHeld > recording.tickCount) {
            return quell::Fail(quell::Format("the input runs past its %u ticks",
                                             recording.tickCount),
                               ErrorDamaged);
        }
        recording.runs.push_back({static_cast<uint8_t>(held), *ticks});
    }
    // The runs must add up to exactly tickCount: too few fail here, too many fail inside the loop.
    if (ticksHeld < recording.tickCount) {
        return quell::Fail(quell::Format("the file holds the input of %llu of its %u ticks",
                                         static_cast<unsigned long long>(ticksHeld),
                                         recording.tickCount),
                           ErrorDamaged);
    }
    return {};
}

}  // namespace

std::string DescribeIdentity(const Identity& identity) {
    // The digest is padded to 16 digits: rules 3 with digest 0x1f prints "rules 3 with art
    // 000000000000001f".
    return quell::Format("rules %u with art %016llx", identity.rules,
                         static_cast<unsigned long long>(identity.artDigest));
}

std::vector<uint8_t> Encode(const Replay& recording) {
    // Writes the fields in the order that readHeader, readEvents and readRuns read them. The runs
    // come last with no count, since readRuns reads to the end of the bytes.
    ByteWriter out;
    out.Raw(std::string_view(Magic, sizeof Magic));
    // Choosing the version from the identity keeps the identity bytes below and the version number
    // in step.
    out.U16(recording.identity ? FormatVersion : FormatVersionWithoutIdentity);
    // A longer game version reads back shortened to 255 bytes.
    const std::string_view version =
        std::string_view(recording.gameVersion).substr(0, longestVersionText);
    out.U8(static_cast<uint8_t>(version.size()));
    out.Raw(version);
    if (recording.identity) {
        out.U32(recording.identity->rules);
        out.U64(recording.identity->artDigest);
        out.U32(recording.artChangedTick);
    }
    out.U32(recording.tickCount);
    out.U32(recording.outcome.orcsKilled);
    out.U32(recording.outcome.endTick);
    out.U8(static_cast<uint8_t>(recording.outcome.ending));
    // The event count goes out as 32 bits, the width readEvents reads.
    out.U32(static_cast<uint32_t>(recording.events.size()));
    for (const Event& event : recording.events) {
        out.U32(event.tick);
        out.U8(static_cast<uint8_t>(event.kind));
    }
    for (const InputRun& run : recording.runs) {
        out.U8(run.held);
        // A run of fewer than 128 ticks takes one length byte, and one of 300 takes two.
        out.Length(run.ticks);
    }
    return out.Take();
}

quell::Result<Replay> Decode(std::span<const uint8_t> bytes) {
    // The three readers share one reader, so each continues where the one before stopped. The
    // checks in readEvents and readRuns rely on the tick count that readHeader stored.
    ByteReader reader(bytes);
    Replay recording;
    if (auto header = readHeader(reader, recording); !header) {
        // Any error is passed on unchanged, and the partly filled recording is dropped.
        return quell::Fail(header.error());
    }
    if (auto events = readEvents(reader, recording); !events) {
        return quell::Fail(events.error());
    }
    if (auto runs = readRuns(reader, recording); !runs) {
        return quell::Fail(runs.error());
    }
    return recording;
}

}  // namespace replay
