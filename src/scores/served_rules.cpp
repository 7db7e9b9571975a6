/*
 * Ties this server to the one game it scores. RulesServed reads the identity built into the game.
 * RefusalOf turns away recordings that carry no identity or a different one. InputDigest hashes
 * the served identity together with a recording's input runs, merged where neighbouring runs hold
 * the same controls, so that a game sent twice is recognised. ArtText gives the art digest in the
 * form the API shows.
 */
#include "scores/served_rules.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/format.h"
#include "game/rules_identity.h"

namespace scores {

quell::Result<ServedRules> RulesServed() {
    // A failure to work out the served identity is passed on unchanged, so no ServedRules exists
    // without an identity.
    auto identity = game::ThisGameIdentity();
    if (!identity) {
        return quell::Fail(identity.error());
    }
    return ServedRules{*identity};
}

std::string ArtText(const ServedRules& rules) {
    // Zero-padded to 16 lowercase hexadecimal digits: an art digest of 0xabc gives
    // 0000000000000abc.
    return quell::Format("%016llx", static_cast<unsigned long long>(rules.identity.artDigest));
}

std::optional<std::string> RefusalOf(const replay::Replay& recording, const ServedRules& rules) {
    if (!recording.identity) {
        return "the replay names no rules or art (a recording of format 1): this table takes " +
               replay::DescribeIdentity(rules.identity);
    }
    return game::RefusalOf(recording, rules.identity);
}

std::string InputDigest(const replay::Replay& recording, const ServedRules& rules) {
    std::string input = replay::DescribeIdentity(rules.identity);
    // The NUL byte ends the identity text, so it cannot run into the first run's bytes.
    input.push_back('\0');
    // The same game sent twice must give the same digest, however its runs were cut: two
    // neighbouring runs that hold the same controls are one run.
    std::vector<replay::InputRun> runs;
    for (const auto& run : recording.runs) {
        // A merge that would pass UINT32_MAX starts a new run instead, and a zero-tick run that
        // cannot merge is dropped: runs (3, 10), (3, 5), (1, 0), (3, 2) become the single run (3,
        // 17).
        if (!runs.empty() && runs.back().held == run.held &&
            runs.back().ticks <= UINT32_MAX - run.ticks) {
            runs.back().ticks += run.ticks;
        } else if (run.ticks > 0) {
            runs.push_back(run);
        }
    }
    for (const auto& run : runs) {
        // Each run is written as one byte of held controls, then four bytes of ticks, least
        // significant first.
        input.push_back(static_cast<char>(run.held));
        for (int shift = 0; shift < 32; shift += 8) {
            input.push_back(static_cast<char>((run.ticks >> shift) & 0xff));
        }
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(input.data(), input.size(), digest.data(), &length, EVP_sha256(), nullptr);
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    // Each digest byte becomes two lowercase hexadecimal digits, high nibble first, so SHA-256
    // gives 64 characters.
    for (unsigned int i = 0; i < length; ++i) {
        text.push_back(hex[digest[i] >> 4]);
        text.push_back(hex[digest[i] & 15]);
    }
    return text;
}

}  // namespace scores
