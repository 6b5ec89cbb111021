#include "menu_garage/AudioManager.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"

LW_REGISTER_COMPONENT(AudioManager);
LW_STATIC_FIELD(AudioManager, _manager);

void AudioManager::declare(lw::TypeBuilder<AudioManager>& t) {
    t.field("gameSound", &AudioManager::gameSound);
    t.field("backHitSound", &AudioManager::backHitSound);
    t.field("sideHitSound", &AudioManager::sideHitSound);
    t.field("LevelComplete", &AudioManager::LevelComplete);
    t.field("LevelFail", &AudioManager::LevelFail);
    t.field("carCrash", &AudioManager::carCrash);
    t.field("menuPageSound", &AudioManager::menuPageSound);
    t.field("boostSound", &AudioManager::boostSound);
    t.field("jumpSound", &AudioManager::jumpSound);
    t.field("carSelectionButton", &AudioManager::carSelectionButton);
}

void AudioManager::onEnable() {
    if (!_manager) _manager = this;
}

void AudioManager::onDisable() {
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
