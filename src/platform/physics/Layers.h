#pragma once
// Layer numbers and masks by name, from the running world's content
// (content/layers.json). A mask has bit (1 << layer) set for each layer it selects.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lw {

class Layers {
public:
    static constexpr uint32_t all = 0xFFFFFFFFu;

    // -1 when the name is unknown (or the world has no content).
    static int nameToLayer(std::string_view name);
    // "" for a number without a name.
    static std::string layerToName(int layer);
    // Unknown names select nothing and are logged: a typo would otherwise
    // silently blind a ray.
    static uint32_t mask(std::initializer_list<std::string_view> names);
};

} // namespace lw
