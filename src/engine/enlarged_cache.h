// Enlarged sprite textures shared between images of the same picture. The game composes a new
// picture at every frame advance of every character, but it re-composes the same few dozen frames
// over and over: enlarging and uploading each of them once instead of at every advance keeps the
// software renderer's frame cheap. Used from the game thread only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::detail {

// A CPU-enlarged copy of a picture's visible texels, on the renderer in use.
struct EnlargedPicture {
    SDL_Texture* texture = nullptr;
    // For a picture with no partly transparent texel: its opaque texels as rectangles of the
    // texture, copied without blending; empty when the whole texture is blended instead.
    std::vector<SDL_Rect> opaqueRects;

    EnlargedPicture(SDL_Texture* made, std::vector<SDL_Rect> rects);
    ~EnlargedPicture();
    EnlargedPicture(const EnlargedPicture&) = delete;
    EnlargedPicture& operator=(const EnlargedPicture&) = delete;
};

// What an enlarged copy is made from and how: the texels of the picture's visible box
// [boxX0, boxX1) x [boxY0, boxY1), everything outside it being fully transparent.
struct EnlargementKey {
    int width = 0, height = 0;
    int boxX0 = 0, boxY0 = 0, boxX1 = 0, boxY1 = 0;
    int scaleX = 0, scaleY = 0;
    bool mirrorX = false, mirrorY = false;
};

using SharedEnlargement = std::shared_ptr<const EnlargedPicture>;

// The copy already made of exactly these RGBA pixels (width x height, as the key says), or
// nullptr. Only the visible box is compared: the copy shows nothing else.
SharedEnlargement FindEnlargement(const EnlargementKey& key, const std::vector<uint8_t>& pixels);
// Keeps a copy for later images of the same visible texels, forgetting the least recently used
// beyond a few hundred.
void KeepEnlargement(const EnlargementKey& key, const std::vector<uint8_t>& pixels,
                     SharedEnlargement picture);
// Forgets every copy (their renderer is going away); images still holding one keep it alive.
void ForgetEnlargements();

}  // namespace engine::detail
