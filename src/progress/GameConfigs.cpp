#include "progress/GameConfigs.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/StaticFields.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/TextureLibrary.h"
#include "progress/ProgressRecord.h"

LW_REGISTER_COMPONENT(GameConfigs);

void GameConfigs::declare(lw::TypeBuilder<GameConfigs>& t) {
    t.message("LoadMenu", &GameConfigs::LoadMenu);
}
LW_STATIC_FIELD(GameConfigs, mee);

void GameConfigs::onCreate() {
    mee = this;
    world().keepAcrossLoads(&object());
    // The advertising services need no set-up in this build (platform/ads logs placements only).
}

// The newest instance overwrites the reference; the one it names clears it as
// it goes, so it never points at a destroyed start-up object.
void GameConfigs::onDestroy() {
    if (mee == this) mee = nullptr;
}

void GameConfigs::onFirstFrame() {
    invoke("LoadMenu", 1.0f);
    // The menu's textures are baked in the second before it opens (where the engine is told to).
    lw::TextureLibrary::of(world()).prepareScene("Menu");
    if (!lw::Prefs::hasKey(ProgressRecord::isFirstTimeKey)) lw::Prefs::setInt(ProgressRecord::isFirstTimeKey, 1);
}

void GameConfigs::LoadMenu() {
    lw::Log::info("progress", "start-up opens \"Menu\"");
    world().loadScene("Menu");
}
