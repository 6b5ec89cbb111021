#pragma once
// The look of the air over one stretch of the world: the sky (the background
// colour of the cameras), the fog and the light's colours. A road segment
// carries one, so a city, a tunnel and open country each have their own sky.
//
// The zone is a box in its object's space: x and y within +-halfWidth and
// +-halfHeight of the object, z from 0 to `length` (a negative length reaches
// toward -z, as road segments do). While the main camera is inside, the world's
// light and every enabled camera ease toward the zone's colours, reaching
// them in about `blendTime` seconds of game time, so leaving a tunnel is a
// short fade, not a cut. Outside every zone nothing changes. The first frame
// the camera is seen inside a zone after a scene starts the colours are
// applied at once, so a run never opens with a fade from the scene's defaults.
// Only one zone acts in a frame: the one enabled first among those that hold
// the camera.
#include "platform/core/Engine.h"

namespace lw {

class AmbienceZone : public Component {
public:
    float length = -1000.0f;
    float halfWidth = 1000.0f;
    float halfHeight = 1000.0f;
    Color skyColor{0.62f, 0.8f, 0.97f};
    Color fogColor{0.62f, 0.8f, 0.97f};
    float fogStart = 150.0f;
    float fogEnd = 600.0f;
    Color lightColor{1.0f, 0.97f, 0.9f};
    float lightIntensity = 0.6f;
    Color ambientColor{0.62f, 0.66f, 0.74f};
    float blendTime = 1.0f;

    // Whether a world point lies inside the box.
    bool contains(const glm::vec3& world) const;

    void onEnable() override;
    void onDisable() override;
    void onLateFrame() override;

    static void declare(TypeBuilder<AmbienceZone>& t);
};

} // namespace lw
