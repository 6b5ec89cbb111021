#include "platform/core/ComponentType.h"

#include <algorithm>
#include <cassert>

namespace lw {

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::add(std::unique_ptr<ComponentType> type) {
    assert(!byName_.count(type->name) && "ComponentRegistry: two component types share one name");
    ComponentType* raw = type.get();
    byName_[raw->name] = raw;
    byId_[raw->typeId] = raw;
    types_.push_back(std::move(type));
    return *raw;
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
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

} // namespace lw
