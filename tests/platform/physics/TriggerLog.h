#pragma once
// Test kit: a component that records every trigger-enter it receives as
// "Receiver<-Other" (object names), with an optional reaction, and helpers
// that build collider objects in one line.
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <functional>
#include <string>
#include <vector>

class TriggerLog : public lw::Component {
public:
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    static std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(lines());
        return out;
    }
    std::function<void(lw::Collider&)> react;

    void onTriggerEnter(lw::Collider& other) override {
        lines().push_back(object().name() + "<-" + other.object().name());
        if (react) react(other);
    }
};

// An object with a TriggerLog and a box collider at `position`.
inline lw::BoxCollider* addBox(lw::World& w, const std::string& name, const glm::vec3& position,
                               const glm::vec3& size = glm::vec3(1.0f), bool trigger = false,
                               lw::Object* parent = nullptr) {
    lw::Object* o = w.createObject(name, parent);
    o->transform().setPosition(position);
    o->add<TriggerLog>();
    auto* c = o->add<lw::BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
}

inline lw::Rigidbody* addKinematicBody(lw::Object* o) {
    auto* b = o->add<lw::Rigidbody>();
    b->isKinematic = true;
    return b;
}
