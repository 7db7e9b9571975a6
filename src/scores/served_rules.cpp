#include "scores/served_rules.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

#include "common/version.h"

namespace scores {

quell::Result<ServedRules> RulesServed() { return ServedRules{quell::versionText}; }

std::optional<std::string> RefusalOf(const replay::Replay& recording, const ServedRules& rules) {
    if (recording.gameVersion != rules.version) {
        return "the replay was recorded by version " + recording.gameVersion +
               " of the game, this table takes version " + rules.version;
    }
    return std::nullopt;
}

std::string InputDigest(const replay::Replay& recording, const ServedRules& rules) {
    std::string input = rules.version;
    input.push_back('\0');
    for (const auto& run : recording.runs) {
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
    for (unsigned int i = 0; i < length; ++i) {
        text.push_back(hex[digest[i] >> 4]);
        text.push_back(hex[digest[i] & 15]);
    }
    return text;
}

}  // namespace scores
