#include "platform/core/Content.h"
#include "platform/render/Font.h"
#include "platform/render/TextureBake.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace lw {
namespace {

TextureRecipe recipe(const char* json) {
    std::string error;
    auto r = TextureRecipe::parse("R", Json::parse(json), &error);
    EXPECT_TRUE(r) << error;
    return r ? *r : TextureRecipe{};
}

// A bake spread over frames must give the texture a bake in one go gives:
// whatever the band of rows, every texel ends the same (the pixels of the
// game's screens do not depend on how fast the page was).
TEST(TextureBake, BandsOfAnySizeGiveTheSamePixelsAsOneGo) {
    std::string error;
    auto content = Content::open(LANEWAY_CONTENT_DIR, &error);
    ASSERT_TRUE(content) << error;
    const auto font = Font::get(content.get());
    const char* recipes[] = {
        R"({"kind": "solid", "size": [5, 3], "color": "#ff000080"})",
        R"({"kind": "linearGradient", "size": [37, 41], "from": "#102030", "to": "#f0e0d0", "angle": 30})",
        R"({"kind": "radialGradient", "size": [33, 20], "inner": "#ffffffff", "outer": "#ff000000", "center": [0.3, 0.6]})",
        // A panel with a gradient fill, border, icon and label: the label is drawn over the rows' work.
        R"({"kind": "panel", "size": [120, 44], "fill": "#2f9e44", "fillTop": "#51cf66", "border": "#ffffff",
            "borderWidth": 3, "radius": 12, "label": "PLAY 42", "icon": "star", "iconColor": "#ffd43b"})",
        R"({"kind": "panel", "size": [64, 30], "resolution": 0.5, "fill": "#000000c0", "radius": 40, "background": "#ff00ff20"})",
        R"({"kind": "icon", "shape": "star", "size": [50, 46], "color": "#ffd43b", "outline": "#000000",
            "outlineWidth": 3, "rotation": 17, "padding": 2, "background": "#00000040"})",
    };
    for (const char* json : recipes) {
        SCOPED_TRACE(json);
        const TextureRecipe r = recipe(json);
        const Texture whole = bakeTexture(r, font.get());
        for (int rows : {1, 7, 1000}) {
            TextureBake bake(r, font.get());
            int steps = 0;
            while (!bake.step(rows)) ASSERT_LT(++steps, 10000);
            EXPECT_TRUE(bake.done());
            EXPECT_TRUE(bake.step(rows)) << "a finished bake stays finished";
            const Texture banded = bake.take();
            ASSERT_EQ(banded.dataWidth(), whole.dataWidth());
            ASSERT_EQ(banded.dataHeight(), whole.dataHeight());
            EXPECT_EQ(banded.width(), whole.width());
            EXPECT_EQ(banded.height(), whole.height());
            EXPECT_TRUE(banded.pixels() == whole.pixels()) << "in bands of " << rows << " rows";
            if (rows == 1) {
                EXPECT_GE(steps, whole.dataHeight() - 1) << "one row a step";
            }
        }
    }
}

// The label needs every row painted under it: it is a step of its own, after them.
TEST(TextureBake, APanelsLabelComesAfterItsRows) {
    std::string error;
    auto content = Content::open(LANEWAY_CONTENT_DIR, &error);
    ASSERT_TRUE(content) << error;
    const auto font = Font::get(content.get());
    const TextureRecipe r = recipe(R"({"kind": "panel", "size": [80, 20], "fill": "#000000", "label": "GO"})");
    TextureBake bake(r, font.get());
    EXPECT_FALSE(bake.step(20)) << "every row, the label still to draw";
    EXPECT_EQ(bake.rowsDone(), 20);
    EXPECT_TRUE(bake.step(1));
    EXPECT_TRUE(bake.take().pixels() == bakeTexture(r, font.get()).pixels());

    TextureBake unlabelled(r, nullptr); // without a font there is no label to wait for
    EXPECT_TRUE(unlabelled.step(20));
}

} // namespace
} // namespace lw
