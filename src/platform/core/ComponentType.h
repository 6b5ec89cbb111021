#pragma once
// Component types and their declared data. Each type declares its fields and
// named operations once, in its static declare(), by the names used in the
// code; the scene loader, the dump and the tests all read that one list.
//
//   class Spinner : public lw::Component {
//   public:
//       float speed = 90.0f;
//       void Flip();
//       static void declare(lw::TypeBuilder<Spinner>& t);
//   };
//
//   // Spinner.cpp (FieldTraits.h reads and writes the fields' values)
//   void Spinner::declare(lw::TypeBuilder<Spinner>& t) {
//       LW_FIELD(t, speed).range(-3600, 3600);
//       t.message("Flip", &Spinner::Flip);
//   }
//   LW_REGISTER_COMPONENT(Spinner);
#include "platform/core/Component.h"
#include "platform/core/FieldInfo.h"

#include <cassert>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace lw {

// A named operation. Like a field's accessors, the call goes through a plain
// function shared by all operations of one component type and signature; the
// member function pointer itself is kept as bytes beside it.
struct MessageInfo {
    using Thunk = void (*)(const MessageInfo& self, Component& c, std::string_view argument);

    std::string name;
    Thunk thunk = nullptr;
    static constexpr std::size_t opSize = 2 * sizeof(void*); // a member function pointer, Itanium ABI
    alignas(std::max_align_t) unsigned char op[opSize] = {};

    void call(Component& c, std::string_view argument) const { thunk(*this, c, argument); }
};

class ComponentType {
public:
    std::string name;
    std::type_index typeId{typeid(void)};
    std::unique_ptr<Component> (*factory)() = nullptr;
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

// Out of line, so that each declared operation costs its builder one call.
void addMessage(ComponentType& type, const char* name, MessageInfo::Thunk thunk, const void* op, std::size_t opSize);

template <class T>
class TypeBuilder : public FieldListBuilder<T> {
public:
    explicit TypeBuilder(ComponentType& type) : FieldListBuilder<T>(type.fields), type_(type) {}

    TypeBuilder& message(const char* name, void (T::*op)()) {
        add(name, op, [](const MessageInfo& m, Component& c, std::string_view) {
            (static_cast<T&>(c).*stored<void (T::*)()>(m))();
        });
        return *this;
    }
    TypeBuilder& message(const char* name, void (T::*op)(const std::string&)) {
        add(name, op, [](const MessageInfo& m, Component& c, std::string_view arg) {
            (static_cast<T&>(c).*stored<void (T::*)(const std::string&)>(m))(std::string(arg));
        });
        return *this;
    }
    // Operations declared on a base class.
    template <class B>
        requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>)
    TypeBuilder& message(const char* name, void (B::*op)()) {
        return message(name, static_cast<void (T::*)()>(op));
    }

private:
    template <class Op>
    void add(const char* name, Op op, MessageInfo::Thunk thunk) {
        static_assert(sizeof(Op) <= MessageInfo::opSize && std::is_trivially_copyable_v<Op>);
        addMessage(type_, name, thunk, &op, sizeof op);
    }
    template <class Op>
    static Op stored(const MessageInfo& m) {
        Op op;
        std::memcpy(&op, m.op, sizeof op);
        return op;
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
    static bool registerType(const char* name);

private:
    ComponentType& add(std::unique_ptr<ComponentType> type);
    // The part of registerType that does not depend on T, out of line so that
    // each component's registration at start-up is a call and its declare().
    static ComponentType& create(const char* name, const std::type_info& id, std::unique_ptr<Component> (*factory)(),
                                 void* (*self)(Component*), const void* (*selfConst)(const Component*),
                                 bool hasFrame, bool hasLateFrame, bool hasFirstFrame, bool hasTriggerEnter);
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byId_;
};

template <class T>
bool ComponentRegistry::registerType(const char* name) {
    static_assert(std::is_base_of_v<Component, T>, "registerType: T must derive from lw::Component");
    // A hook that T does not override is still Component's, so its member
    // pointer keeps Component as its class: such components skip that list.
    ComponentType& t = create(
        name, typeid(T), [] { return std::unique_ptr<Component>(new T()); },
        [](Component* c) -> void* { return static_cast<T*>(c); },
        [](const Component* c) -> const void* { return static_cast<const T*>(c); },
        !std::is_same_v<decltype(&T::onFrame), void (Component::*)()>,
        !std::is_same_v<decltype(&T::onLateFrame), void (Component::*)()>,
        !std::is_same_v<decltype(&T::onFirstFrame), void (Component::*)()>,
        !std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)>);
    if constexpr (requires(TypeBuilder<T>& b) { T::declare(b); }) {
        TypeBuilder<T> builder(t);
        T::declare(builder);
    }
#ifndef NDEBUG
    for (const auto& f : t.fields)
        assert(f.name != "type" && f.name != "enabled" && "a component field may not be named 'type' or 'enabled'");
#endif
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
