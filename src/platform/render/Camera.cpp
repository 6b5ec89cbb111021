/*
 * Finds a world's cameras and converts between world, camera, clip and pixel space. Enabled
 * cameras stand in a live list: main takes the first flagged one, while a copy sorted by depth
 * gives the drawing order and the top camera. The view matrix and both screen conversions use the
 * object's rotation and position but not its scale, so picking and projecting agree with the drawn
 * picture.
 */
#include "platform/render/Camera.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/InsertionSort.h"
#include "platform/core/LiveList.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace lw {

LW_REGISTER_COMPONENT(Camera);

void Camera::declare(TypeBuilder<Camera>& t) {
    LW_FIELD(t, fieldOfView).range(1, 179);
    LW_FIELD(t, nearClip).range(0.001, 10000);
    LW_FIELD(t, farClip).range(0.01, 1000000);
    LW_FIELD(t, backgroundColor);
    LW_FIELD(t, layerCullDistances);
    LW_FIELD(t, depth).range(-100, 100);
    LW_FIELD(t, isMain);
}

void Camera::onEnable() { LiveList<Camera>::add(this); }

void Camera::onDisable() {
    LiveList<Camera>::remove(this);
}

bool Camera::isMainCamera() const { return isMain || object().tag() == "MainCamera"; }

Camera* Camera::main() {
    const World* w = World::currentOrNull();
    return w ? main(*w) : nullptr;
}

Camera* Camera::main(const World& world) {
    for (Camera* c : LiveList<Camera>::of(world))
        if (c->isMainCamera()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allEnabled(const World& world) {
    std::vector<Camera*> out = LiveList<Camera>::of(world);
    // The strict comparison leaves equal depths in enable order, which is why back() in onTop is
    // the newest of them.
    insertionSort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::onTop(const World& world) {
    const std::vector<Camera*> all = allEnabled(world);
    return all.empty() ? nullptr : all.back();
}

glm::mat4 Camera::viewMatrix() const {
    // The inverse of the camera's placement, without its scale.
    const glm::mat3 r = glm::mat3_cast(glm::inverse(transform().rotation()));
    glm::mat4 v(r);
    // An unrotated camera at (0, 0, -10) gets the translation (0, 0, 10), so the world origin lies
    // 10 ahead.
    v[3] = glm::vec4(-(r * transform().position()), 1.0f);
    return v;
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    // The LH_NO variant fixes left-handed axes and depth from -1 to 1, whatever GLM's
    // configuration macros say.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Camera::Ray Camera::screenPointToRay(glm::vec2 pixel, float screenWidth, float screenHeight) const {
    const float aspect = screenHeight > 0.0f ? screenWidth / screenHeight : 1.0f;
    // On a width of 800, pixel 0 maps to -1, 400 to 0 and 800 to 1. A screen without size aims at
    // the centre.
    const glm::vec2 ndc(screenWidth > 0.0f ? pixel.x / screenWidth * 2.0f - 1.0f : 0.0f,
                        screenHeight > 0.0f ? pixel.y / screenHeight * 2.0f - 1.0f : 0.0f);
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec3 local(ndc.x * t * aspect, ndc.y * t, 1.0f); // on the plane one unit ahead
    const glm::quat q = transform().rotation();
    Ray ray;
    // local.z is 1, so scaling by nearClip lands exactly on the near plane; this needs the vector
    // before it is normalized.
    ray.origin = transform().position() + q * (local * nearClip);
    ray.direction = glm::normalize(q * local);
    return ray;
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world, float screenWidth, float screenHeight) const {
    const glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const float aspect = screenHeight > 0.0f ? screenWidth / screenHeight : 1.0f;
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point level with the camera has no projection; the centre with z 0 stands in and avoids
    // dividing by zero.
    if (local.z == 0.0f) return {screenWidth * 0.5f, screenHeight * 0.5f, 0.0f};
    // Behind the camera the negative z mirrors x and y, so a caller must check z before using
    // them.
    const glm::vec2 ndc(local.x / (local.z * t * aspect), local.y / (local.z * t));
    return {(ndc.x + 1.0f) * 0.5f * screenWidth, (ndc.y + 1.0f) * 0.5f * screenHeight, local.z};
}

void Camera::lookAt(const glm::vec3& target, const glm::vec3& up) { transform().lookAt(target, up); }

float Camera::cullDistance(int layer) const {
    if (layer < 0 || layer >= int(layerCullDistances.size())) return farClip;
    const float d = layerCullDistances[size_t(layer)];
    return d > 0.0f ? d : farClip;
}

void Camera::setLayerCullDistances(const std::vector<float>& distances) {
    // Filling all entries first clears old distances and gives copy_n, capped at layerCount,
    // enough room.
    layerCullDistances.assign(layerCount, 0.0f);
    std::copy_n(distances.begin(), std::min<size_t>(distances.size(), layerCount), layerCullDistances.begin());
}

} // namespace lw
