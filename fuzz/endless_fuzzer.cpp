// The endless road's chunk table as the game uses it: the input is the road's
// template (content/templates/levels/endless/Endless.json, what a designer
// edits), the driving scene is started on an endless or daily road with it,
// and the car is put far along the road a few times so the road lays, takes
// back and shifts the world. The first byte picks the theme and the road.
// A table the game cannot use must give a message, never a crash or a hang.
#include "FuzzSupport.h"

#include "driving/CarController.h"
#include "driving/EndlessRoad.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Content.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"
#include "progress/StaticVariables.h"

#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lw::fuzz::quietLog();
    if (size < 1) return 0;
    static const bool setUp = [] {
        lw::RecordingAudioBackend::installNew();
        return true;
    }();
    (void)setUp;
    lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());
    std::string error;
    auto content = lw::Content::open(LANEWAY_CONTENT_DIR, &error);
    if (!content) lw::fuzz::fail("the bundle stopped opening");
    content->addTemplateText("levels/endless/Endless", std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

    StaticVariables::Reset();
    StaticVariables::selectedThemeNumber = 1 + data[0] % 3;
    StaticVariables::selectedLevelNumber = 1;
    StaticVariables::selectedCartoShow = 1;
    StaticVariables::tutoShown = "true";
    StaticVariables::selectedRoad = (data[0] & 0x80) ? RoadKind::daily : RoadKind::endless;
    StaticVariables::dailyDay = 20000 + data[0];
    {
        lw::World world(content.get());
        if (world.loadSceneNow("GameScene1", &error)) {
            world.frame(1.0f / 60.0f);
            for (int jump = 1; jump <= 4; ++jump) {
                EndlessRoad* road = EndlessRoad::_road;
                CarController* car = CarController::_carControl;
                if (road && car && car->object().parent()) {
                    lw::Object* root = car->object().parent();
                    const float z = road->worldZ(road->distance() + 9000.0f * float(jump));
                    root->transform().setPosition(glm::vec3(0.0f, 0.0f, z));
                }
                for (int i = 0; i < 3; ++i) world.frame(1.0f / 60.0f);
            }
        }
    }
    lw::Prefs::install(nullptr);
    return 0;
}
