/*
 * Holds the one registry of component types. create() fills a type from what registerType found
 * out about T, add() takes ownership and indexes it by name and type id, and T's declare() then
 * appends its operations through addMessage(). Lookups give null for an unknown name or id.
 */
#include "platform/core/ComponentType.h"
#include "platform/core/SharedSort.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace lw {

ComponentRegistry& ComponentRegistry::instance() {
    // Built on the first call, so registrations run by static initialisers find it ready whatever
    // order the .cpp files start in.
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::add(std::unique_ptr<ComponentType> type) {
    assert(!byName_.count(type->name) && "ComponentRegistry: two component types share one name");
    // Taken before the move below. The maps' pointers stay valid as types_ grows, since only the
    // owning pointers are moved.
    ComponentType* raw = type.get();
    byName_[raw->name] = raw;
    byId_[raw->typeId] = raw;
    types_.push_back(std::move(type));
    return *raw;
}

ComponentType& ComponentRegistry::create(const char* name, const std::type_info& id, std::unique_ptr<Component> (*factory)(),
                                         void* (*self)(Component*), const void* (*selfConst)(const Component*),
                                         bool hasFrame, bool hasLateFrame, bool hasFirstFrame, bool hasTriggerEnter) {
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->typeId = std::type_index(id);
    type->factory = factory;
    type->self = self;
    type->selfConst = selfConst;
    type->hasFrame = hasFrame;
    type->hasLateFrame = hasLateFrame;
    type->hasFirstFrame = hasFirstFrame;
    type->hasTriggerEnter = hasTriggerEnter;
    return instance().add(std::move(type));
}

void addMessage(ComponentType& type, const char* name, MessageInfo::Thunk thunk, const void* op, std::size_t opSize) {
    assert(!type.message(name) && "TypeBuilder: operation declared twice");
    MessageInfo m;
    m.name = name;
    m.thunk = thunk;
    // Only the bytes are kept, as the pointer's type differs per component; the thunk must copy
    // them back as that same type. TypeBuilder::add checks that they fit.
    std::memcpy(m.op, op, opSize);
    type.messages.push_back(std::move(m));
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::find(std::type_index id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::all() const {
    std::vector<const ComponentType*> out;
    for (const auto& t : types_) out.push_back(t.get());
    // types_ is in registration order, which can vary with the build; sorting by name gives
    // callers a steady one.
    sharedSort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

} // namespace lw
