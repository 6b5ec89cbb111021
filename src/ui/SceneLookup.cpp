/*
 * Searches the scene's object trees depth first for an exact name.
 */
#include "ui/SceneLookup.h"

namespace laneway_ui {

namespace {
lw::Object* findIn(lw::Object* o, std::string_view name) {
    // Returning here skips the whole subtree, so nothing below an inactive or dying object is
    // found either.
    if (!o->activeInScene() || o->destroyPending()) return nullptr;
    if (o->name() == name) return o;
    for (lw::Object* c : o->children())
        if (lw::Object* f = findIn(c, name)) return f;
    return nullptr;
}
} // namespace

lw::Object* findActiveByName(const lw::World& world, std::string_view name) {
    for (lw::Object* root : world.roots())
        if (lw::Object* f = findIn(root, name)) return f;
    return nullptr;
}

} // namespace laneway_ui
