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
    // Frame step 3: bodies move; new trigger overlaps deliver trigger-enter.
    virtual void physicsStep(World&) {}
    // Frame step 8.
    virtual void tweenStep(World&) {}
    // Frame step 9.
    virtual void render(World&) {}
    // An object is about to be freed (after its components' destroy hooks).
    virtual void objectDestroyed(Object&) {}
    // Ordering among services within a step: lower first.
    virtual int order() const { return 0; }
};

class WorldServiceRegistry {
public:
    using Factory = std::function<std::unique_ptr<WorldService>(World&)>;
    static std::vector<Factory>& factories();
    static bool add(Factory f) {
        factories().push_back(std::move(f));
        return true;
    }
};

} // namespace lw

#define LW_REGISTER_SERVICE(T)                                                                     \
    static const bool lwServiceRegistered_##T [[maybe_unused]] =                                   \
        ::lw::WorldServiceRegistry::add([](::lw::World& w) -> std::unique_ptr<::lw::WorldService> { \
            return std::make_unique<T>(w);                                                         \
        })
