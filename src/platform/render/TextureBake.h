#pragma once
// One recipe baked a band of rows at a time. A large panel is over half a
// million texels: baked in one go it holds the page's main thread for a tenth
// of a second, so the texture library bakes ahead a few rows per frame
// instead. Every texel gets the same operations in the same order as in one
// go (the fill, the shape's blends, a panel's icon; the label last), so the
// pixels are exactly those of bakeTexture, however the rows are split.
#include "platform/render/Texture.h"
#include "platform/render/TextureRecipe.h"

#include <glm/glm.hpp>

namespace lw {

class Font;

class TextureBake {
public:
    // `font` draws labels (null leaves them out); it must outlive the bake.
    TextureBake(const TextureRecipe& recipe, const Font* font);

    // Paints up to `rows` more rows (at least one); a panel's label comes as a
    // step of its own once every row is done. True when the texture is complete.
    bool step(int rows);
    bool done() const { return done_; }
    // Rows painted so far, of dataHeight().
    int rowsDone() const { return row_; }
    // The texture as painted so far; complete once done().
    Texture take() { return std::move(texture_); }

private:
    void paintRow(int y);
    void paintIconRow(int y, glm::vec2 centre, float half, float outlinePx, const TextureRecipe& icon);
    void drawLabel();

    TextureRecipe recipe_;
    const Font* font_;
    Texture texture_;
    int row_ = 0;
    bool done_ = false;
    // What every row needs, worked out once.
    glm::vec2 size_{0.0f};
    glm::vec2 direction_{0.0f}; // linear gradient
    float low_ = 0.0f, high_ = 0.0f;
    float radius_ = 0.0f, borderPx_ = 0.0f, outlinePx_ = 0.0f; // panel corners, border; icon outline
    float iconHalf_ = 0.0f, labelPx_ = 0.0f, labelLeft_ = 0.0f;
    glm::vec2 iconCentre_{0.0f};
    bool drawLabel_ = false;
};

} // namespace lw
