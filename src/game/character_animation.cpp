/*
 * Composes a character's animation frame into its kept image, reusing the image's pixels when the
 * canvas size matches.
 */
#include "game/character_animation.h"

#include <optional>
#include <span>
#include <utility>

#include "game/image_loader.h"

namespace game {

void composeFrameInto(std::unique_ptr<engine::Image>& image, const aseprite::File& file,
                      int64_t frame) {
    const int width = static_cast<int>(file.Header.Width);
    const int height = static_cast<int>(file.Header.Height);
    // A missing or resized image is built whole; if that frame cannot be composed or converted,
    // the old image stays.
    if (image == nullptr || image->Width() != width || image->Height() != height) {
        if (auto fresh = file.GetFrameImage(frame).and_then(imageFromPicture)) {
            image = std::move(*fresh);
        }
        return;
    }
    // The area the last frame drew goes to ComposeFrame, and the area it draws comes back, or
    // nullopt when composing fails.
    image->Repaint([&](std::span<uint8_t> canvas, engine::PixelArea previous) {
        const aseprite::DrawnArea last{previous.x, previous.y, previous.width, previous.height};
        auto drawn = file.ComposeFrame(frame, canvas, last);
        return drawn ? std::optional(
                           engine::PixelArea{drawn->X, drawn->Y, drawn->Width, drawn->Height})
                     : std::nullopt;
    });
}

}  // namespace game
