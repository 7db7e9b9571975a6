#include "game/rules_identity.h"

#include <span>

#include "common/format.h"
#include "game/animation_table.h"
#include "game/asset_watch.h"
#include "game/game.h"
#include "game/orc.h"
#include "game/startup.h"

namespace game {
namespace {

// 64-bit FNV-1a over the digest's fields, each little-endian: the digest names the art, it does
// not guard it against forgery (a server checks a replay with its own art).
class Digest {
  public:
    void Add(uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            hash_ = (hash_ ^ ((value >> (8 * i)) & 0xff)) * prime;
        }
    }
    uint64_t Value() const { return hash_; }

  private:
    static constexpr uint64_t prime = 0x100000001b3;
    uint64_t hash_ = 0xcbf29ce484222325;
};

void addCharacter(Digest& digest, const aseprite::File& file,
                  std::span<const Animation> animations) {
    digest.Add(file.Header.Width, 4);
    digest.Add(file.Header.Height, 4);
    for (const Animation& animation : animations) {
        const FrameRange range = RangeIn(file, animation);
        digest.Add(static_cast<uint64_t>(range.start), 8);
        digest.Add(static_cast<uint64_t>(range.end), 8);
    }
}

// The orc file the next orc will wear: the watched one, or the file as it is on disk now; an
// unreadable one counts as an empty file.
aseprite::File nextOrcArt(const Game& game) {
    if (game.assetWatch && game.assetWatch->orcArt) {
        return *game.assetWatch->orcArt;
    }
    auto file = aseprite::LoadFile(AssetPath(orcSpritePath));
    return file ? std::move(*file) : aseprite::File{};
}

}  // namespace

uint64_t ArtDigest(const aseprite::File& soldier, const aseprite::File& orc) {
    Digest digest;
    addCharacter(digest, soldier, soldierAnimations);
    addCharacter(digest, orc, orcAnimations);
    return digest.Value();
}

replay::Identity IdentityOf(const aseprite::File& soldier, const aseprite::File& orc) {
    return {.rules = rulesNumber, .artDigest = ArtDigest(soldier, orc)};
}

quell::Result<replay::Identity> ThisGameIdentity(const std::string& assetsFolder) {
    auto soldier = aseprite::LoadFile(assetsFolder + "/Soldier.aseprite");
    if (!soldier) {
        return quell::Fail(quell::Error::Wrap("Soldier.aseprite: ", soldier.error()));
    }
    auto orc = aseprite::LoadFile(assetsFolder + "/Orc.aseprite");
    if (!orc) {
        return quell::Fail(quell::Error::Wrap("Orc.aseprite: ", orc.error()));
    }
    return IdentityOf(*soldier, *orc);
}

replay::Identity IdentityInUse(const Game& game) {
    if (!game.orcs.empty()) {
        return IdentityOf(game.asepriteFile, game.orcs.front()->asepriteFile);
    }
    return IdentityOf(game.asepriteFile, nextOrcArt(game));
}

bool ArtInUseIs(const Game& game, uint64_t artDigest) {
    if (game.orcs.empty() && game.assetWatch && game.assetWatch->orcArt) {
        // Only a watched soldier file can change while no orc is on the field.
        return ArtDigest(game.asepriteFile, *game.assetWatch->orcArt) == artDigest;
    }
    for (const auto& orc : game.orcs) {
        if (ArtDigest(game.asepriteFile, orc->asepriteFile) != artDigest) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> RefusalOf(const replay::Replay& recording,
                                     const replay::Identity& ours) {
    if (!recording.identity) {
        return std::nullopt;
    }
    if (recording.artChangedTick != 0) {
        return quell::Format("the art changed in tick %u while it was recorded",
                             recording.artChangedTick);
    }
    if (*recording.identity != ours) {
        return quell::Format("recorded under %s, this game plays %s",
                             replay::DescribeIdentity(*recording.identity).c_str(),
                             replay::DescribeIdentity(ours).c_str());
    }
    return std::nullopt;
}

}  // namespace game
