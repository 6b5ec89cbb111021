#pragma once
// The scene's lighting in one component: the sun (a directional light that
// shines along its object's +z), the ambient light that fills the shadowed
// sides, and distance fog. The renderer uses the first enabled one of the
// world (in enable order) and ignores the others.
//
// Shading of lit materials: colour x (ambient x (0.85 + 0.15 n.y) + light colour x
// intensity x max(n . toward the light, 0)); the small n.y term keeps walls a
// little darker than roofs even under a flat ambient. A scene without a light
// draws every material at its plain colour (as if unlit) with no fog.
//
// Fog blends toward fogColor from fogStart to fogEnd, in distance from the
// camera; the camera's background colour is the usual choice so far things
// melt into the sky.
#include "platform/core/Engine.h"

#include <glm/glm.hpp>

#include <vector>

namespace lw {

class DirectionalLight : public Component {
public:
    Color color{1.0f, 0.97f, 0.9f};
    float intensity = 0.6f;
    Color ambientColor{0.62f, 0.66f, 0.74f};
    bool fog = false;
    Color fogColor{0.62f, 0.8f, 0.97f};
    float fogStart = 150.0f;
    float fogEnd = 600.0f;

    // The way the light travels (unit): the object's +z.
    glm::vec3 direction() const;

    // The light the renderer uses for `world`, or null.
    static DirectionalLight* main(const World& world);

    void onEnable() override;
    void onDisable() override;

    static void declare(TypeBuilder<DirectionalLight>& t);
};

} // namespace lw
