#include "engine/enlarged_cache.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <utility>

namespace engine::detail {
namespace {

// A few frames each of walking, hurting, dying and flashing, both ways, for every character.
constexpr size_t capacity = 320;
constexpr size_t bytesPerTexel = 4;

struct CachedEnlargement {
    EnlargementKey key;
    uint64_t hash = 0;
    std::vector<uint8_t> texels;  // the visible box's rows, compared in full: equal hashes alone
                                  // prove nothing
    SharedEnlargement picture;
};

// Most recently used first.
std::list<CachedEnlargement> cache;

// Where row y of the key's visible box starts in the picture, and how many bytes it has.
const uint8_t* boxRow(const EnlargementKey& key, const std::vector<uint8_t>& pixels, int y) {
    const size_t texel = static_cast<size_t>(y) * key.width + key.boxX0;
    return pixels.data() + texel * bytesPerTexel;
}

size_t boxRowBytes(const EnlargementKey& key) {
    return static_cast<size_t>(key.boxX1 - key.boxX0) * bytesPerTexel;
}

// FNV-1a over 64-bit words: a new picture is hashed at every frame advance of every character,
// so the hash must cost little next to composing the picture.
uint64_t hashOf(const EnlargementKey& key, const std::vector<uint8_t>& pixels) {
    constexpr uint64_t prime = 0x100000001b3;
    uint64_t hash = 0xcbf29ce484222325;
    const auto mix = [&](uint64_t word) { hash = (hash ^ word) * prime; };
    for (int y = key.boxY0; y < key.boxY1; ++y) {
        const uint8_t* row = boxRow(key, pixels, y);
        const size_t bytes = boxRowBytes(key);
        size_t i = 0;
        for (; i + sizeof(uint64_t) <= bytes; i += sizeof(uint64_t)) {
            uint64_t word = 0;
            std::memcpy(&word, row + i, sizeof word);
            mix(word);
        }
        if (i < bytes) {
            uint64_t word = 0;
            std::memcpy(&word, row + i, bytes - i);
            mix(word);
        }
    }
    return hash;
}

bool sameKey(const EnlargementKey& a, const EnlargementKey& b) {
    return a.width == b.width && a.height == b.height && a.boxX0 == b.boxX0 && a.boxY0 == b.boxY0 &&
           a.boxX1 == b.boxX1 && a.boxY1 == b.boxY1 && a.scaleX == b.scaleX &&
           a.scaleY == b.scaleY && a.mirrorX == b.mirrorX && a.mirrorY == b.mirrorY;
}

bool sameTexels(const CachedEnlargement& cached, const std::vector<uint8_t>& pixels) {
    const EnlargementKey& key = cached.key;
    const size_t bytes = boxRowBytes(key);
    for (int y = key.boxY0; y < key.boxY1; ++y) {
        const uint8_t* kept = cached.texels.data() + static_cast<size_t>(y - key.boxY0) * bytes;
        if (std::memcmp(kept, boxRow(key, pixels, y), bytes) != 0) {
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> boxTexels(const EnlargementKey& key, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> texels;
    texels.reserve(boxRowBytes(key) * static_cast<size_t>(key.boxY1 - key.boxY0));
    for (int y = key.boxY0; y < key.boxY1; ++y) {
        const uint8_t* row = boxRow(key, pixels, y);
        texels.insert(texels.end(), row, row + boxRowBytes(key));
    }
    return texels;
}

}  // namespace

EnlargedPicture::EnlargedPicture(SDL_Texture* made, std::vector<SDL_Rect> rects)
    : texture(made), opaqueRects(std::move(rects)) {}

EnlargedPicture::~EnlargedPicture() {
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
    }
}

SharedEnlargement FindEnlargement(const EnlargementKey& key, const std::vector<uint8_t>& pixels) {
    const uint64_t hash = hashOf(key, pixels);
    const auto found = std::find_if(cache.begin(), cache.end(), [&](const CachedEnlargement& c) {
        return c.hash == hash && sameKey(c.key, key) && sameTexels(c, pixels);
    });
    if (found == cache.end()) {
        return nullptr;
    }
    cache.splice(cache.begin(), cache, found);
    return found->picture;
}

void KeepEnlargement(const EnlargementKey& key, const std::vector<uint8_t>& pixels,
                     SharedEnlargement picture) {
    cache.push_front({key, hashOf(key, pixels), boxTexels(key, pixels), std::move(picture)});
    if (cache.size() > capacity) {
        cache.pop_back();
    }
}

void ForgetEnlargements() {
    cache.clear();
}

}  // namespace engine::detail
