/*
 * Turns layer names into numbers and masks, and numbers back into names, through the content of
 * whichever world is current at the call.
 */
#include "platform/physics/Layers.h"

#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace lw {

int Layers::nameToLayer(std::string_view name) {
    const Content* content = World::current().content();
    return content ? content->layer(name) : -1;
}

std::string Layers::layerToName(int layer) {
    const Content* content = World::current().content();
    if (!content || layer < 0 || layer >= int(content->layers().size())) return {};
    return content->layers()[size_t(layer)];
}

uint32_t Layers::mask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    for (std::string_view n : names) {
        const int layer = nameToLayer(n);
        // Shifting a 32-bit one by a negative count or by 32 or more is undefined, so such layers
        // are skipped; the other names still count.
        if (layer < 0 || layer > 31) {
            Log::error("physics", "Layers::mask: unknown layer \"" + std::string(n) + "\"");
            continue;
        }
        m |= 1u << uint32_t(layer);
    }
    return m;
}

} // namespace lw
