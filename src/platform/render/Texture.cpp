/*
 * Keeps RGBA8 texels that can be dropped after upload and made again on demand. uploaded() frees
 * them only if a remake function is set; texel access and pixels() go through restore(), which
 * calls remakePixels() when they are gone. Those members are mutable because this also happens on
 * const textures. contentId_ stays the same through it, while copies and assignments take a new
 * one.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace lw {

namespace {
uint8_t toByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
} // namespace

Texture::Texture(std::string name, int dataWidth, int dataHeight)
    : name_(std::move(name)), width_(dataWidth), height_(dataHeight), dataWidth_(dataWidth),
      dataHeight_(dataHeight) {
    assert(dataWidth >= 0 && dataHeight >= 0 && "Texture: negative size");
    pixels_.assign(size_t(dataWidth) * size_t(dataHeight) * 4, 0);
}

// other.pixels() bakes released texels again first, so the copy starts with its bytes in memory
// and released_ false.
Texture::Texture(const Texture& other)
    : name_(other.name_), width_(other.width_), height_(other.height_), dataWidth_(other.dataWidth_),
      dataHeight_(other.dataHeight_), pixels_(other.pixels()), remake_(other.remake_) {}

Texture::Texture(Texture&& other) noexcept
    : name_(std::move(other.name_)), width_(other.width_), height_(other.height_), dataWidth_(other.dataWidth_),
      dataHeight_(other.dataHeight_), pixels_(std::move(other.pixels_)), released_(other.released_),
      remake_(std::move(other.remake_)) {
    // The remake function has moved away, so a source still marked released would call an empty
    // function on its next read.
    other.released_ = false;
}

Texture& Texture::operator=(const Texture& other) {
    // The full copy is made before anything here changes, so a failed allocation leaves this
    // texture as it was.
    if (this != &other) *this = Texture(other);
    return *this;
}

Texture& Texture::operator=(Texture&& other) noexcept {
    if (this == &other) return *this;
    name_ = std::move(other.name_);
    width_ = other.width_;
    height_ = other.height_;
    dataWidth_ = other.dataWidth_;
    dataHeight_ = other.dataHeight_;
    pixels_ = std::move(other.pixels_);
    released_ = other.released_;
    remake_ = std::move(other.remake_);
    other.released_ = false;
    contentId_ = nextContentId();
    return *this;
}

uint64_t Texture::nextContentId() {
    static uint64_t next = 0;
    return ++next;
}

void Texture::uploaded() const {
    if (!remake_ || released_) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity. Texels
    // edited by hand are lost here, as a later read gets what remake_ returns.
    std::vector<uint8_t>().swap(pixels_);
    released_ = true;
}

void Texture::remakePixels() const {
    released_ = false;
    // Only the bytes are taken from the new texture; name, layout size and contentId_ stay, so the
    // renderer's copy still matches.
    Texture again = remake_();
    if (again.dataWidth_ == dataWidth_ && again.dataHeight_ == dataHeight_) {
        pixels_ = std::move(again.pixels_);
    } else {
        // Cannot happen with a recipe (the same recipe bakes the same size);
        // transparent texels rather than a store of the wrong size.
        pixels_.assign(size_t(dataWidth_) * size_t(dataHeight_) * 4, 0);
    }
}

void Texture::setLayoutSize(int width, int height) {
    width_ = width;
    height_ = height;
}

Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= dataWidth_ || y >= dataHeight_) return Color::clear();
    restore();
    // Four bytes per texel, row after row: in a texture 16 wide, texel (3, 2) starts at (2 * 16 +
    // 3) * 4 = 140.
    const uint8_t* p = &pixels_[(size_t(y) * size_t(dataWidth_) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

uint32_t Texture::rgba(int x, int y) const {
    if (x < 0 || y < 0 || x >= dataWidth_ || y >= dataHeight_) return 0;
    restore();
    const uint8_t* p = &pixels_[(size_t(y) * size_t(dataWidth_) + size_t(x)) * 4];
    // Red is the highest byte, so opaque red reads 0xFF0000FF on any byte order.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void Texture::setPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= dataWidth_ || y >= dataHeight_) return;
    restore();
    uint8_t* p = &pixels_[(size_t(y) * size_t(dataWidth_) + size_t(x)) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

void Texture::blendPixel(int x, int y, const Color& c, float amount) {
    if (amount <= 0.0f) return;
    // Outside the texture this reads clear and setPixel() ignores the write, so shapes may overlap
    // the edges.
    const Color dst = pixel(x, y);
    const float sa = std::clamp(c.a * amount, 0.0f, 1.0f);
    const float outA = sa + dst.a * (1.0f - sa);
    // With both alphas 0 the mix below would divide by zero.
    if (outA <= 0.0f) {
        setPixel(x, y, Color::clear());
        return;
    }
    // Straight (not premultiplied) alpha: mix the colours by their weights.
    auto mix = [&](float s, float d) { return (s * sa + d * dst.a * (1.0f - sa)) / outA; };
    setPixel(x, y, {mix(c.r, dst.r), mix(c.g, dst.g), mix(c.b, dst.b), outA});
}

Texture Texture::checker(std::string name, int width, int height) {
    Texture t(std::move(name), width, height);
    // Integer division groups texels by 8: (0, 0) is magenta, (8, 0) black and (8, 8) magenta
    // again.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            t.setPixel(x, y, ((x / 8 + y / 8) % 2 == 0) ? Color(1, 0, 1, 1) : Color(0, 0, 0, 1));
    return t;
}

} // namespace lw
