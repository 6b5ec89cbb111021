#pragma once
// Scene data as read from JSON, before any object exists. The loader checks
// the structure here and the field values while staging, so a bad file is one
// error and never a half-built scene.
#include <nlohmann/json.hpp>

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace lw {

class ComponentType;

struct ComponentDesc {
    const ComponentType* type = nullptr;
    bool enabled = true;
    nlohmann::json fields = nlohmann::json::object();
};

struct ObjectDesc {
    std::string name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<bool> persistent;
    std::optional<glm::vec3> position;
    std::optional<glm::vec3> rotation; // Euler degrees
    std::optional<glm::vec3> scale;
    std::string templateName; // non-empty: an instance of that template
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    std::string where; // path of this entry in its file, for messages
};

struct SceneDesc {
    std::string file;
    std::vector<ObjectDesc> objects;
};

class Template {
public:
    std::string name;
    std::string file;
    ObjectDesc root;

    enum class Check { Unchecked, Checking, Valid, Invalid };
    mutable Check check = Check::Unchecked;
    mutable std::string checkError;
};

} // namespace lw
