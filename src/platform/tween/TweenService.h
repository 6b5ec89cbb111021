#pragma once
// Runs the tweens in the tween step of the frame (after the late steps, before
// rendering), so a tween has the last word on what is drawn.
#include "platform/core/WorldService.h"
#include "platform/core/Handle.h"

#include <vector>

namespace lw {

class Tweener;

class TweenService : public WorldService {
public:
    explicit TweenService(World&) {}

    void animate(World& world) override;
    // Lists a Tweener that has tweens to run; it drops off once it has none.
    void track(Tweener& tweener);
    size_t trackedCount() const { return tracked_.size(); }

private:
    std::vector<Handle> tracked_; // in the order tweeners first got work: deterministic
};

} // namespace lw
