// Images: the public operations. What an image holds is in image_impl.cpp, how one is drawn onto
// another in image_draw.cpp.
#include "engine/image.h"

#include <algorithm>
#include <utility>

#include "engine/cpu_draw.h"
#include "engine/image_draw.h"
#include "engine/image_impl.h"
#include "engine/pixel_layout.h"
#include "engine/render_context.h"

namespace engine {

void GeoM::Scale(double sx, double sy) {
    a *= sx;
    b *= sx;
    tx *= sx;
    c *= sy;
    d *= sy;
    ty *= sy;
}

void GeoM::Translate(double dx, double dy) {
    tx += dx;
    ty += dy;
}

std::unique_ptr<Image> Image::FromPicture(int width, int height, std::span<const uint8_t> rgba) {
    auto impl = std::make_unique<Impl>(width, height);
    impl->holds = Impl::Holds::Pixels;
    const size_t size = static_cast<size_t>(impl->width) * impl->height * BytesPerPixel;
    if (rgba.size() == size) {
        impl->pixels.assign(rgba.begin(), rgba.end());  // one pass over fresh memory, not two
    } else {
        impl->pixels.assign(size, 0);
        std::copy_n(rgba.begin(), std::min(rgba.size(), size), impl->pixels.begin());
    }
    return std::make_unique<Image>(std::move(impl));
}

std::unique_ptr<Image> Image::FromPixels(int width, int height, std::vector<uint8_t>&& rgba) {
    auto impl = std::make_unique<Impl>(width, height);
    if (rgba.size() != static_cast<size_t>(impl->width) * impl->height * BytesPerPixel) {
        return FromPicture(width, height, rgba);
    }
    impl->holds = Impl::Holds::Pixels;
    impl->pixels = std::move(rgba);
    return std::make_unique<Image>(std::move(impl));
}

std::unique_ptr<Image> Image::Blank(int width, int height) {
    return std::make_unique<Image>(std::make_unique<Impl>(width, height));
}

Image::Image(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Image::~Image() = default;

int Image::Width() const {
    return impl_->width;
}
int Image::Height() const {
    return impl_->height;
}

void Image::Fill(Color color) {
    Impl& self = *impl_;
    if (self.holds == Impl::Holds::Texture) {
        // A render target stays one: the screen is filled every frame.
        detail::SelectTarget(self.target);
        SDL_Renderer* renderer = detail::CurrentRenderer();
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
        SDL_RenderClear(renderer);
        return;
    }
    if (self.holds == Impl::Holds::Pixels && self.isScreen && detail::DrawsOnCpu()) {
        // Drawn on the CPU, the screen keeps its buffer: it is filled every frame.
        (void)self.CpuTarget();  // holding pixels already, it needs no memory
        detail::FillPixels(self.pixels.data(), self.width, self.height,
                           detail::PixelLayout(self.format).Pack(color));
        return;
    }
    self.DropTextures();
    self.holds = Impl::Holds::Colour;
    self.colour = color;
    self.pixels = {};
    self.visibleBox.reset();
}

void Image::DrawImage(const Image& source, const GeoM& transform) {
    if (&source == this) {
        const auto snapshot = FromPicture(Width(), Height(), ReadPixels());
        DrawImage(*snapshot, transform);
        return;
    }
    DrawOnto(*impl_, source.impl(), transform);
}

std::vector<uint8_t> Image::ReadPixels() const {
    return impl_->CurrentPixels();
}

}  // namespace engine
