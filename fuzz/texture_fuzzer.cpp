// The texture recipe reader on arbitrary text: an object of named recipes, as
// a file of content/textures holds. Every entry that parses must bake, with
// the game's font for labels; bakes are limited to small sizes so each input
// stays fast.
#include "FuzzSupport.h"

#include "platform/core/Content.h"
#include "platform/render/Font.h"
#include "platform/render/TextureRecipe.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lw::fuzz::quietLog();
    static const std::shared_ptr<const lw::Font> font = lw::Font::fromFile(LANEWAY_CONTENT_DIR "/fonts/game.ttf");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto json = lw::parseJson(text, "textures/fuzz.json", &error);
    if (!json) {
        if (error.empty()) lw::fuzz::fail("bad JSON was refused without a message");
        return 0;
    }
    if (!json->is_object()) return 0;
    for (auto it = json->begin(); it != json->end(); ++it) {
        error.clear();
        auto recipe = lw::TextureRecipe::parse(it.key(), it.value(), &error);
        if (!recipe) {
            if (error.empty()) lw::fuzz::fail("a recipe was refused without a message");
            continue;
        }
        const double pixels = double(recipe->width) * recipe->height * recipe->resolution * recipe->resolution;
        if (pixels > 128.0 * 128.0) continue;
        const lw::Texture texture = lw::bakeTexture(*recipe, font.get());
        (void)texture;
    }
    return 0;
}
