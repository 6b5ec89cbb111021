#pragma once
// Component types and their declared data. Each type declares its fields and
// named operations once, in its static declare(), by the names used in the
// code; the scene loader, the dump and the tests all read that one list.
//
//   class Spinner : public lw::Component {
//   public:
//       float speed = 90.0f;
//       void Flip();
//       static void declare(lw::TypeBuilder<Spinner>& t) {
//           t.field("speed", &Spinner::speed);
//           t.message("Flip", &Spinner::Flip);
//       }
//   };
//   LW_REGISTER_COMPONENT(Spinner);   // in Spinner.cpp
#include "platform/core/Component.h"
#include "platform/core/FieldInfo.h"

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace lw {

struct MessageInfo {
    std::string name;
    std::function<void(Component&, std::string_view argument)> call;
};

class ComponentType {
public:
    std::string name;
    std::type_index typeId{typeid(void)};
    std::function<std::unique_ptr<Component>()> factory;
    void* (*self)(Component*) = nullptr; // Component* -> most-derived T*, for fields
    const void* (*selfConst)(const Component*) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MessageInfo> messages;
    bool hasFrame = false;
    bool hasLateFrame = false;
    bool hasFirstFrame = false;
    bool hasTriggerEnter = false;

    const FieldInfo* field(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const MessageInfo* message(std::string_view n) const {
        for (const auto& m : messages)
            if (m.name == n) return &m;
        return nullptr;
    }
};

template <class T>
class TypeBuilder : public FieldListBuilder<T> {
public:
    explicit TypeBuilder(ComponentType& type) : FieldListBuilder<T>(type.fields), type_(type) {}

    TypeBuilder& message(std::string name, void (T::*op)()) {
        add(std::move(name), [op](Component& c, std::string_view) { (static_cast<T&>(c).*op)(); });
        return *this;
    }
    TypeBuilder& message(std::string name, void (T::*op)(const std::string&)) {
        add(std::move(name),
            [op](Component& c, std::string_view arg) { (static_cast<T&>(c).*op)(std::string(arg)); });
        return *this;
    }
    // Operations declared on a base class.
    template <class B>
        requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>)
    TypeBuilder& message(std::string name, void (B::*op)()) {
        add(std::move(name), [op](Component& c, std::string_view) { (static_cast<T&>(c).*op)(); });
        return *this;
    }

private:
    void add(std::string name, std::function<void(Component&, std::string_view)> call) {
        assert(!type_.message(name) && "TypeBuilder: operation declared twice");
        type_.messages.push_back({std::move(name), std::move(call)});
    }
    ComponentType& type_;
};

class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index id) const;
    std::vector<const ComponentType*> all() const;

    template <class T>
    static bool registerType(std::string name);

private:
    ComponentType& add(std::unique_ptr<ComponentType> type);
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byId_;
};

template <class T>
bool ComponentRegistry::registerType(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "registerType: T must derive from lw::Component");
    auto type = std::make_unique<ComponentType>();
    type->name = std::move(name);
    type->typeId = std::type_index(typeid(T));
    type->factory = [] { return std::unique_ptr<Component>(new T()); };
    type->self = [](Component* c) -> void* { return static_cast<T*>(c); };
    type->selfConst = [](const Component* c) -> const void* { return static_cast<const T*>(c); };
    // A hook that T does not override is still Component's, so its member
    // pointer keeps Component as its class: such components skip that list.
    type->hasFrame = !std::is_same_v<decltype(&T::onFrame), void (Component::*)()>;
    type->hasLateFrame = !std::is_same_v<decltype(&T::onLateFrame), void (Component::*)()>;
    type->hasFirstFrame = !std::is_same_v<decltype(&T::onFirstFrame), void (Component::*)()>;
    type->hasTriggerEnter = !std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)>;
    ComponentType& t = instance().add(std::move(type));
    if constexpr (requires(TypeBuilder<T>& b) { T::declare(b); }) {
        TypeBuilder<T> builder(t);
        T::declare(builder);
    }
    for (const auto& f : t.fields) {
        (void)f;
        assert(f.name != "type" && f.name != "enabled" && "a component field may not be named 'type' or 'enabled'");
    }
    return true;
}

template <class T>
T* Object::add() {
    const ComponentType* type = ComponentRegistry::instance().find(std::type_index(typeid(T)));
    assert(type && "Object::add: component type not registered; add LW_REGISTER_COMPONENT(T) to its .cpp");
    return static_cast<T*>(add(*type));
}

} // namespace lw

#define LW_REGISTER_COMPONENT_AS(T, NAME) \
    static const bool lwRegistered_##T [[maybe_unused]] = ::lw::ComponentRegistry::registerType<T>(NAME)
#define LW_REGISTER_COMPONENT(T) LW_REGISTER_COMPONENT_AS(T, #T)
