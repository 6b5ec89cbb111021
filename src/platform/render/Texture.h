#pragma once
// RGBA8 picture data as the renderer uploads it. Rows run bottom to top (row 0
// is the bottom), matching the GUI's pixel space and GL's texture origin, so
// uv (0, 0) is the lower-left texel and nothing is flipped on upload.
//
// A texture has a layout size (width, height: what screens size images by, the
// pixel size the art was authored at) and a data size (the pixels actually
// stored). They differ when a smooth recipe is baked at a lower resolution to
// save memory; the GPU stretches it.
#include "platform/math/Color.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lw {

class Texture {
public:
    Texture() = default;
    // A texture of the given data size, all texels transparent black; its layout
    // size is the data size unless set.
    Texture(std::string name, int dataWidth, int dataHeight);
    // A copy or a moved texture is another picture to the renderer (a new contentId).
    Texture(const Texture& other);
    Texture(Texture&& other) noexcept;
    Texture& operator=(const Texture& other);
    Texture& operator=(Texture&& other) noexcept;
    ~Texture() = default;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void setLayoutSize(int width, int height);

    int dataWidth() const { return dataWidth_; }
    int dataHeight() const { return dataHeight_; }
    const std::vector<uint8_t>& pixels() const {
        restore();
        return pixels_;
    }
    std::vector<uint8_t>& pixels() {
        restore();
        return pixels_;
    }

    // Pixels that can be made again (a recipe's) need not stay in memory once
    // the renderer holds its own copy: in the browser every texture ever baked
    // would otherwise stay in the WebAssembly memory, which never shrinks.
    // With a remake set, uploaded() lets the pixels go; anything that reads them
    // later (a new upload after the GPU copy was dropped or lost) gets them
    // baked again by `remake`, the same bytes.
    void setRemake(std::function<Texture()> remake) { remake_ = std::move(remake); }
    // The renderer's call once the pixels are on the GPU.
    void uploaded() const;
    // False while the pixels are let go (they come back on the next read).
    bool holdsPixels() const { return !released_; }
    // Names this picture for the renderer's copy: a new texture, a copy or an
    // assignment gets a new one; letting the pixels go and remaking them keeps it.
    uint64_t contentId() const { return contentId_; }

    // Texel access, (0, 0) = lower-left. Out-of-range reads give transparent black.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, const Color& c);
    // Paints c over the texel with coverage `amount` (source-over blending).
    void blendPixel(int x, int y, const Color& c, float amount);
    // Raw bytes of one texel (r, g, b, a), for exact checks.
    uint32_t rgba(int x, int y) const;

    // The visible stand-in for a missing or broken texture: magenta and black
    // squares of 8 texels.
    static Texture checker(std::string name, int width, int height);

private:
    static uint64_t nextContentId();
    void restore() const {
        if (released_) remakePixels();
    }
    void remakePixels() const;

    std::string name_;
    int width_ = 0, height_ = 0;
    int dataWidth_ = 0, dataHeight_ = 0;
    mutable std::vector<uint8_t> pixels_;
    mutable bool released_ = false;
    std::function<Texture()> remake_;
    uint64_t contentId_ = nextContentId();
};

} // namespace lw
