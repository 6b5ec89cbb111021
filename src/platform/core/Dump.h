#pragma once
// A JSON picture of the running world: every live object (depth first, in
// child order) with its active flags, world placement and the declared fields
// of each component. The same run gives the same bytes.
#include <nlohmann/json.hpp>

#include <string>

namespace lw {

class World;
class Object;

nlohmann::json dumpWorld(const World& world);
nlohmann::json dumpObject(const Object& object);
// The dump as text: two-space indents, keys sorted, a final newline.
std::string dumpWorldText(const World& world);

} // namespace lw
