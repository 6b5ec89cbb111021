#include "platform/tween/TweenService.h"

#include "platform/core/World.h"
#include "platform/tween/Tweener.h"

#include <algorithm>

namespace lw {

LW_REGISTER_SERVICE(TweenService);

void TweenService::track(Tweener& tweener) { tracked_.push_back(tweener.handle()); }

void TweenService::animate(World& world) {
    // Tweeners listed while this runs (callbacks starting tweens elsewhere)
    // start next frame anyway; leave them for then.
    const size_t n = tracked_.size();
    for (size_t i = 0; i < n; ++i) {
        // A handle whose object was destroyed resolves to nothing: its tweens
        // are gone with it, silently.
        auto* t = static_cast<Tweener*>(world.resolveComponent(tracked_[i]));
        if (t && t->isActiveAndEnabled()) t->advance(world.clock());
    }
    std::erase_if(tracked_, [&](const Handle& h) {
        auto* t = static_cast<Tweener*>(world.resolveComponent(h));
        if (!t) return true;
        if (!t->idle()) return false;
        t->tracked_ = false;
        return true;
    });
}

} // namespace lw
