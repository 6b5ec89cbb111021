#pragma once
// A camera: where the 3D scene is seen from and how. It looks along its
// object's +z with +y up (our left-handed world), a perspective view with a
// vertical field of view.
//
// Matrices: viewMatrix() takes world points into camera space, which keeps our
// convention (x right, y up, +z forward, z = distance ahead). projectionMatrix()
// takes camera space into clip space with x right, y up and depth z in [-w, w]
// from the near to the far plane, w = the camera-space z: OpenGL's clip space,
// so the renderer uses it as it is. (Rendering into a texture that is read back
// top row first, such as a screenshot, flips rows: that is the renderer's job.)
//
// Screen points are pixels with the origin at the bottom-left, like touches.
#include "platform/core/Engine.h"

#include <glm/glm.hpp>

#include <vector>

namespace lw {

class Camera : public Component {
public:
    static constexpr int layerCount = 32;

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Per layer: objects farther than this are not drawn; 0 = the far clip.
    std::vector<float> layerCullDistances = std::vector<float>(layerCount, 0.0f);
    float depth = 0.0f; // cameras draw in rising depth: a higher one draws over
    bool isMain = false; // also main when its object is tagged "MainCamera"

    struct Ray {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length
        glm::vec3 point(float distance) const { return origin + direction * distance; }
    };

    // The first enabled main camera of the running World (or of `world`), or null.
    static Camera* main();
    static Camera* main(const World& world);
    // The enabled cameras of a world, by depth (equal depths in enable order).
    static std::vector<Camera*> allEnabled(const World& world);
    // The camera whose picture fills the screen: the enabled one of the highest
    // depth, the newest among equals. Every camera covers the whole screen, so
    // drawing them in rising depth would show only this one; or null.
    static Camera* onTop(const World& world);

    bool isMainCamera() const;
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;

    // The ray from the near plane through a screen pixel, into the scene.
    Ray screenPointToRay(glm::vec2 pixel, float screenWidth, float screenHeight) const;
    // x, y in screen pixels; z = distance ahead of the camera (negative behind).
    glm::vec3 worldToScreenPoint(const glm::vec3& world, float screenWidth, float screenHeight) const;
    // Turns the camera's object so +z faces the target.
    void lookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

    // How far objects on a layer are drawn: its cull distance, or the far clip.
    float cullDistance(int layer) const;
    // Sets all 32 (missing entries are 0, extra ones ignored).
    void setLayerCullDistances(const std::vector<float>& distances);

    void onEnable() override;
    void onDisable() override;

    static void declare(TypeBuilder<Camera>& t);
};

} // namespace lw
