/*
 * Registers one sound holder in _manager and plays clips for it. A message that names a clip field
 * goes through clipIn, which looks the name up in the live holder, and the clip found is then
 * started as music on that holder's audio source or played once apart from it. With no live holder
 * such a message ends silently.
 */
#include "menu_garage/AudioManager.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/StaticFields.h"

#include <string_view>

LW_REGISTER_COMPONENT(AudioManager);
LW_STATIC_FIELD(AudioManager, _manager);

void AudioManager::declare(lw::TypeBuilder<AudioManager>& t) {
    LW_FIELD(t, gameSound);
    LW_FIELD(t, backHitSound);
    LW_FIELD(t, sideHitSound);
    LW_FIELD(t, LevelComplete);
    LW_FIELD(t, LevelFail);
    LW_FIELD(t, carCrash);
    LW_FIELD(t, menuPageSound);
    LW_FIELD(t, boostSound);
    LW_FIELD(t, jumpSound);
    LW_FIELD(t, carSelectionButton);
    t.message("PlayOneShotOf", &AudioManager::PlayOneShotOf);
    t.message("PlayMusicOf", &AudioManager::PlayMusicOf);
}

void AudioManager::onEnable() {
    // The first holder enabled keeps the place; a second one enabled later does not replace it.
    if (!_manager) _manager = this;
}

void AudioManager::onDisable() {
    // Only the registered holder clears the pointer, so disabling a duplicate leaves the live one
    // reachable.
    if (_manager == this) _manager = nullptr;
}

void AudioManager::onFirstFrame() { world().keepAcrossLoads(&object()); }

void AudioManager::PlayMusic(const std::string& clip) {
    lw::AudioSource* source = get<lw::AudioSource>();
    if (!source) {
        lw::Log::error("sound", "sound holder \"" + object().path() + "\" has no audio source for its music");
        return;
    }
    source->setClip(clip);
    source->play();
}

void AudioManager::PlayOneShot(const std::string& clip) { lw::Audio::playOneShot(clip, glm::vec3(0.0f)); }

const std::string* AudioManager::clipIn(const std::string& clipField) {
    // Whichever holder the message reached, the live one plays: there is one sound holder.
    AudioManager* live = _manager;
    if (!live) return nullptr;
    // Pairs each field name with a member pointer, so one exact, case-sensitive search serves
    // every clip. A new clip field needs a row here as well as its line in declare, or asking for
    // it by name ends in the error below.
    static constexpr struct {
        std::string_view field;
        std::string AudioManager::*clip;
    } clips[] = {
        {"gameSound", &AudioManager::gameSound},         {"backHitSound", &AudioManager::backHitSound},
        {"sideHitSound", &AudioManager::sideHitSound},   {"LevelComplete", &AudioManager::LevelComplete},
        {"LevelFail", &AudioManager::LevelFail},         {"carCrash", &AudioManager::carCrash},
        {"menuPageSound", &AudioManager::menuPageSound}, {"boostSound", &AudioManager::boostSound},
        {"jumpSound", &AudioManager::jumpSound},         {"carSelectionButton", &AudioManager::carSelectionButton},
    };
    for (const auto& c : clips)
        if (c.field == clipField) return &(live->*c.clip);
    lw::Log::error("sound", "sound holder: no clip field \"" + clipField + "\"");
    return nullptr;
}

void AudioManager::PlayOneShotOf(const std::string& clipField) {
    if (const std::string* clip = clipIn(clipField)) PlayOneShot(*clip);
}

void AudioManager::PlayMusicOf(const std::string& clipField) {
    // The music must start on the live holder's source, not on that of the holder the message
    // reached. A non-null clip proves that _manager is set.
    if (const std::string* clip = clipIn(clipField)) _manager->PlayMusic(*clip);
}
