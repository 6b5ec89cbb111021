/*
 * Picks one of two textures from the stored ghost switch and lets the switch be flipped.
 */
#include "menu_garage/GhostSwitchPicture.h"

#include "platform/core/FieldTraits.h"
#include "progress/GhostStore.h"

LW_REGISTER_COMPONENT(GhostSwitchPicture);

void GhostSwitchPicture::declare(lw::TypeBuilder<GhostSwitchPicture>& t) {
    LW_FIELD(t, onTexture);
    LW_FIELD(t, offTexture);
    LW_FIELD(t, target);
    t.message("ShowGhostSwitch", &GhostSwitchPicture::ShowGhostSwitch);
}

void GhostSwitchPicture::ShowGhostSwitch() {
    if (lw::ScreenImage* image = target.get())
        image->texture = GhostStore::shown() ? onTexture : offTexture;
    else
        lw::Log::error("ui", "ghost button picture on \"" + object().path() + "\" has no target image");
}

// Changes only the store and needs no instance; the picture stays as it was until ShowGhostSwitch
// runs.
void GhostSwitchPicture::Toggle() { GhostStore::setShown(!GhostStore::shown()); }
