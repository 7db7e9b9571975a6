#include "engine/enlarged_cache.h"

#include <algorithm>
#include <list>
#include <string_view>
#include <utility>

namespace engine::detail {
namespace {

// A few frames each of walking, hurting, dying and flashing, both ways, for every character.
constexpr size_t capacity = 320;

struct CachedEnlargement {
    EnlargementKey key;
    size_t hash = 0;
    std::vector<uint8_t> pixels;  // compared in full: equal hashes alone prove nothing
    SharedEnlargement picture;
};

// Most recently used first.
std::list<CachedEnlargement> cache;

size_t hashOf(const std::vector<uint8_t>& pixels) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size()));
}

bool sameKey(const EnlargementKey& a, const EnlargementKey& b) {
    return a.width == b.width && a.height == b.height && a.scaleX == b.scaleX &&
           a.scaleY == b.scaleY && a.mirrorX == b.mirrorX && a.mirrorY == b.mirrorY;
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
    const size_t hash = hashOf(pixels);
    const auto found = std::find_if(cache.begin(), cache.end(), [&](const CachedEnlargement& c) {
        return c.hash == hash && sameKey(c.key, key) && c.pixels == pixels;
    });
    if (found == cache.end()) {
        return nullptr;
    }
    cache.splice(cache.begin(), cache, found);
    return found->picture;
}

void KeepEnlargement(const EnlargementKey& key, const std::vector<uint8_t>& pixels,
                     SharedEnlargement picture) {
    cache.push_front({key, hashOf(pixels), pixels, std::move(picture)});
    if (cache.size() > capacity) {
        cache.pop_back();
    }
}

void ForgetEnlargements() {
    cache.clear();
}

}  // namespace engine::detail
