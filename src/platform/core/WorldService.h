#pragma once
// Engine services (physics, tweens, audio, rendering, ...) plug into the frame
// loop through this interface. Each registers a factory once; every World
// creates one instance of each, so tests and the game get the same set.
#include <functional>
#include <memory>
#include <vector>

namespace lw {

class World;
class Object;

class WorldService {
public:
    virtual ~WorldService() = default;
    // Right after the clock, before any component's step (frame step 3):
    // physics moves bodies and delivers trigger-enter; sound moves on by the
    // frame's real time.
    virtual void beforeComponents(World&) {}
    // After the late steps (frame step 8): animations (tweens, light flashes)
    // set what they drive, so they have the last word on it.
    virtual void animate(World&) {}
    // The frame's state is final (frame step 9): what is heard or seen of it
    // takes it up (sources pass their settings to the sound device).
    virtual void finishFrame(World&) {}
    // An object is about to be freed (after its components' destroy hooks).
    virtual void objectDestroyed(Object&) {}
    // Ordering among services within a step: lower first.
    virtual int order() const { return 0; }
};

class WorldServiceRegistry {
public:
    // A plain function: every service is made the same way, and a
    // std::function per service type would bring a vtable and a run-time
    // type name for each.
    using Factory = std::unique_ptr<WorldService> (*)(World&);
    static std::vector<Factory>& factories();
    static bool add(Factory f) {
        factories().push_back(f);
        return true;
    }
};

} // namespace lw

#define LW_REGISTER_SERVICE(T)                                                                     \
    static const bool lwServiceRegistered_##T [[maybe_unused]] =                                   \
        ::lw::WorldServiceRegistry::add([](::lw::World& w) -> std::unique_ptr<::lw::WorldService> { \
            return std::make_unique<T>(w);                                                         \
        })
