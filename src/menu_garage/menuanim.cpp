/*
 * Prepares sound when the menu is created, then starts the music and the entrance tweens on the
 * first frame. The sound holder is reached through the static AudioManager::_manager, so an
 * existing one is reused.
 */
#include "menu_garage/menuanim.h"

#include "menu_garage/AudioManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/FieldTraits.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"
#include "progress/ProgressRecord.h"
#include "ui/SoundSwitch.h"

LW_REGISTER_COMPONENT(menuanim);

void menuanim::declare(lw::TypeBuilder<menuanim>& t) {
    LW_FIELD(t, title);
    LW_FIELD(t, Play);
    LW_FIELD(t, sound);
    LW_FIELD(t, more);
    LW_FIELD(t, audioManager);
}

void menuanim::onCreate() {
    // Writes the default only when no value is stored, so an earlier "Off" survives.
    if (!lw::Prefs::hasKey(ProgressRecord::soundKey)) lw::Prefs::setString(ProgressRecord::soundKey, "On");
    SoundSwitch::Apply();
}

void menuanim::onFirstFrame() {
    if (!AudioManager::_manager) {
        if (const lw::Template* t = audioManager.get())
            world().instantiate(*t);
        else
            lw::Log::error("ui", "menu intro on \"" + object().path() + "\" has no sound holder template");
    }
    // Read again because the holder may have just been created, and may still be absent if the
    // template was empty.
    if (AudioManager* holder = AudioManager::_manager) holder->PlayMusic(holder->menuPageSound);

    struct Entrance {
        const lw::ObjectRef& object;
        float fromY;
        float delay;
    };
    // Growing delays stagger the entrances, title first and more last.
    const Entrance entrances[] = {{title, 1500.0f, 0.05f}, {Play, -1500.0f, 0.35f}, {sound, -1500.0f, 0.75f},
                                  {more, -1500.0f, 0.95f}};
    for (const Entrance& e : entrances) {
        lw::Object* o = e.object.get();
        if (!o) continue;
        lw::TweenOptions options;
        options.delay = e.delay;
        options.ease = lw::Ease::easeInOutQuad;
        options.axes = lw::Axes::y;
        lw::Tween::moveFrom(o, {0.0f, e.fromY, 0.0f}, options);
    }
}
