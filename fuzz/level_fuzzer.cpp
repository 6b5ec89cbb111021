// The driving scene's level descriptions as the game uses them: the input is
// loaded as the driving scene (its LevelsManager records, road types, start
// positions and level parents are what a mutation of GameScene1 changes) and
// played for a few frames, so the level builder runs on it. The first byte
// picks the theme and mission. Data the game cannot use must give a message,
// never a crash.
#include "FuzzSupport.h"

#include "platform/audio/AudioBackend.h"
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
    content->addSceneText("GameScene1", std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

    StaticVariables::Reset();
    StaticVariables::selectedThemeNumber = 1 + data[0] % 3;
    StaticVariables::selectedLevelNumber = 1 + (data[0] / 3) % 5;
    StaticVariables::selectedCartoShow = 1;
    StaticVariables::tutoShown = "true";
    {
        lw::World world(content.get());
        if (world.loadSceneNow("GameScene1", &error))
            for (int i = 0; i < 4; ++i) world.frame(1.0f / 60.0f);
    }
    lw::Prefs::install(nullptr);
    return 0;
}
