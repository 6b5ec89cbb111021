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
#include <string>
#include <vector>

namespace lw {

class Texture {
public:
    Texture() = default;
    // A texture of the given data size, all texels transparent black; its layout
    // size is the data size unless set.
    Texture(std::string name, int dataWidth, int dataHeight);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void setLayoutSize(int width, int height);

    int dataWidth() const { return dataWidth_; }
    int dataHeight() const { return dataHeight_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& pixels() { return pixels_; }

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
    std::string name_;
    int width_ = 0, height_ = 0;
    int dataWidth_ = 0, dataHeight_ = 0;
    std::vector<uint8_t> pixels_;
};

} // namespace lw
