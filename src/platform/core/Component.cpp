/*
 * Passes a component's delayed calls and sequences to the World reached through its object, naming
 * the component as their owner. These calls all go through object_, so it must be set first.
 */
#include "platform/core/Component.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace lw {

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInScene() && !destroyed_; }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so on an inactive object the change is kept without calling the
    // world.
    if (!object_->activeInScene() || destroyed_) return;
    if (enabled)
        world().activateComponent(this);
    else
        world().deactivateComponent(this);
}

void Component::invoke(std::string_view operation, float delay, TimeMode mode) {
    world().invoke(this, operation, delay, -1.0f, mode);
}
void Component::invokeRepeating(std::string_view operation, float delay, float interval, TimeMode mode) {
    // invoke() passes -1 as the interval of a single call, so a negative one is raised to 0 here:
    // -0.5 still repeats.
    world().invoke(this, operation, delay, interval < 0 ? 0 : interval, mode);
}
void Component::cancelInvoke(std::string_view operation) { world().cancelInvoke(this, operation); }
void Component::cancelInvoke() { world().cancelInvoke(this, {}); }
bool Component::isInvoking(std::string_view operation) const { return world().isInvoking(this, operation); }

uint64_t Component::startSequence(Sequence sequence) { return world().startSequence(this, std::move(sequence)); }
void Component::stopSequence(uint64_t id) { world().stopSequence(this, id); }
void Component::stopSequences() { world().stopSequencesOf(this); }

} // namespace lw
