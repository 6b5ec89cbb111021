#pragma once
// The world runs one scene at a time: it owns every object, the frame clock,
// the delayed calls and sequences, the random source and the engine services,
// and it steps them in the fixed frame order:
//   1 input snapshot  2 clock  3 physics (+ trigger-enter)  4 first frames
//   5 per-frame steps (object creation order)  6 delayed calls and sequences
//   7 late steps  8 tweens  9 render  10 end of frame: destroys, scene load.
#include "platform/core/Clock.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/WorldService.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace lw {

class Content;
class Template;
struct InputState;

class World {
public:
    // `content` may be null for tests that build objects by hand.
    explicit World(const Content* content = nullptr, uint32_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that is running (the newest alive). Asserts when there is none.
    static World& current();
    static World* currentOrNull();

    const Content* content() const { return content_; }

    // ---- objects ----
    // A new active object at the root (or under `parent`), registered at once.
    Object* createObject(std::string name, Object* parent = nullptr);
    // Copies a template into the scene; its create/enable hooks run now.
    Object* instantiate(const Template& t, Object* parent = nullptr);
    Object* instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                        Object* parent = nullptr);
    // Destroyed at the end of this frame (or after `delay` seconds of game time).
    void destroy(Object* object, float delay = 0.0f);
    // The object (made a root) survives scene loads.
    void keepAcrossLoads(Object* object);
    const std::vector<Object*>& roots() const { return roots_; }
    // Finds by a "Root/Child" path from the scene root; the first match.
    Object* find(std::string_view path) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    Object* resolve(Handle h) const { return objects_.get(h); }
    Component* resolveComponent(Handle h) const { return components_.get(h); }
    size_t objectCount() const { return objectCount_; }

    // ---- scenes ----
    // Takes effect at the end of the frame; the last request in a frame wins.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    // Content is in memory: every scene is always fully available.
    float sceneStreamProgress(std::string_view) const { return 1.0f; }
    const std::string& sceneName() const { return sceneName_; }
    // How many scenes have been loaded into this world (a backend can tell a
    // frame that built a new scene from the others).
    uint64_t sceneLoads() const { return sceneLoads_; }
    int sceneBuildIndex() const;
    // Loads a scene now, outside the frame loop (start-up and tests). False and
    // a logged error when the scene data is bad; nothing is half-loaded.
    bool loadSceneNow(std::string_view name, std::string* error = nullptr);
    const std::string& lastLoadError() const { return lastLoadError_; }

    // ---- the frame ----
    void frame(float realDeltaTime, const InputState* input = nullptr);
    const Clock& clock() const { return clock_; }
    float timeScale() const { return clock_.timeScale; }
    void setTimeScale(float scale);
    Random& random() { return random_; }

    // ---- services ----
    template <class T>
    T& service() const {
        T* s = findService<T>();
        assert(s && "World::service: this service is not registered (LW_REGISTER_SERVICE)");
        return *s;
    }
    template <class T>
    T* findService() const {
        // The exact type is asked for nearly always, and comparing type infos is
        // far cheaper than a dynamic_cast (most of all in WebAssembly): the
        // physics queries look their service up at every ray. A service of a
        // type derived from T answers only when none is exactly a T.
        for (const auto& s : services_) {
            WorldService& service = *s;
            if (typeid(service) == typeid(T)) return static_cast<T*>(&service);
        }
        for (const auto& s : services_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Trigger-enter delivery for the physics service: to the components of `target`.
    void deliverTriggerEnter(Object& target, Collider& other);

    // ---- used by the scene loader ----
    Object* stageObject(std::string name);       // not yet in the scene
    void unstage(Object* root);                   // frees a staged tree, no hooks
    Component* stageComponent(Object& o, const ComponentType& type, bool enabled);
    void commit(Object* root, Object* parent);    // puts a staged tree into the scene

private:
    friend class Object;
    friend class Component;
    template <class T>
    friend class LiveList;
    struct DelayedCall;
    struct RunningSequence;

    Object* newObject(std::string name);
    void attach(Object* o, Object* parent, bool keepWorld);
    void detach(Object* o);
    void refreshActive(Object* o);
    void refreshActive(const std::vector<Object*>& tops);
    void collectActiveChanges(Object* o, std::vector<Object*>& changed);
    void attachStaged(Object* root, Object* parent);
    void activateComponent(Component* c);
    void deactivateComponent(Component* c);
    void queueStart(Component* c);
    void componentBecameLive(Component* c);
    void componentLeftLive(Component* c);
    void stopSequencesOf(const Component* c);
    void runDelayedCalls();
    void runSequences();
    void runStarts();
    void endOfFrame();
    void destroyNow(Object* o);
    void freeObject(Object* o);
    void compactLists();

    void invoke(Component* c, std::string_view op, float delay, float interval, TimeMode mode);
    void cancelInvoke(const Component* c, std::string_view op);
    bool isInvoking(const Component* c, std::string_view op) const;
    uint64_t startSequence(Component* c, Sequence s);
    void stopSequence(const Component* c, uint64_t id);

    // LiveList<T>'s lists, one slot per type (a slot number is drawn per
    // type on first use, the same in every world); made on first use. They
    // are declared before the objects so they outlive every component.
    struct LiveItemsBase {
        virtual ~LiveItemsBase() = default;
    };
    template <class T>
    struct LiveItems final : LiveItemsBase {
        std::vector<T*> items;
    };
    static size_t nextLiveListSlot();
    template <class T>
    std::vector<T*>& liveItems() const;

    const Content* content_;
    World* previousCurrent_ = nullptr;
    mutable std::vector<std::unique_ptr<LiveItemsBase>> liveLists_;
    Clock clock_;
    Random random_;

    SlotMap<Object> objects_;
    SlotMap<Component> components_;
    std::vector<Object*> roots_;
    size_t objectCount_ = 0;

    // Per-frame lists, kept in creation order (object serial, component serial).
    std::vector<Component*> frameList_;
    std::vector<Component*> lateList_;
    std::vector<Component*> startQueue_;
    bool listsNeedSort_ = false;
    bool listsHaveHoles_ = false;

    std::vector<std::unique_ptr<DelayedCall>> delayed_;
    std::vector<std::unique_ptr<RunningSequence>> sequences_;
    RunningSequence* runningSequence_ = nullptr;
    uint64_t nextSequenceId_ = 1;
    uint64_t nextCallOrder_ = 1;

    std::vector<Object*> pendingDestroy_;
    struct TimedDestroy {
        Handle object;
        double at;
    };
    std::vector<TimedDestroy> timedDestroy_;
    std::optional<std::string> pendingScene_;
    std::string sceneName_;
    uint64_t sceneLoads_ = 0;
    std::string lastLoadError_;

    std::vector<std::unique_ptr<WorldService>> services_;
};

template <class T>
std::vector<T*>& World::liveItems() const {
    static const size_t slot = nextLiveListSlot();
    if (slot >= liveLists_.size()) liveLists_.resize(slot + 1);
    auto& list = liveLists_[slot];
    if (!list) list = std::make_unique<LiveItems<T>>();
    return static_cast<LiveItems<T>&>(*list).items;
}

// Game-facing access to the running world's clock.
struct Time {
    static float deltaTime() { return World::current().clock().deltaTime; }
    static float unscaledDeltaTime() { return World::current().clock().unscaledDeltaTime; }
    static double time() { return World::current().clock().time; }
    static double unscaledTime() { return World::current().clock().unscaledTime; }
    static uint64_t frameCount() { return World::current().clock().frameCount; }
    static float timeScale() { return World::current().timeScale(); }
    static void setTimeScale(float s) { World::current().setTimeScale(s); }
};

} // namespace lw
