#pragma once
// Builds staged object trees from scene descriptions: objects and components
// are created outside the scene, every field is filled and every reference
// resolved; only when all of it succeeded does the world commit the trees.
// On any error the staged objects are freed without running a single hook.
#include "platform/core/SceneDesc.h"

#include <string>
#include <string_view>
#include <vector>

namespace lw {

class World;
class Object;
class Content;

class SceneLoader {
public:
    static bool stageScene(World& world, const Content& content, std::string_view name,
                           std::vector<Object*>* roots, std::string* error);
    static Object* stageTemplate(World& world, const Template& t, std::string* error);
    // Stages and frees a template once to check every field; cached on the template.
    static bool checkTemplate(World& world, const Template& t, std::string* error);

private:
    class Stager;
};

} // namespace lw
