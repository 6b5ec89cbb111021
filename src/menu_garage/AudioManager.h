#pragma once
// The persistent sound holder. Its own audio source plays the music of the
// current screen (a caller swaps the clip and starts it); its other clips are
// played once at the world origin by the driving scene. The menu creates it
// when there is none; from its first frame on it survives scene changes.
#include "platform/core/Engine.h"

#include <string>

class AudioManager : public lw::Component {
public:
    static inline AudioManager* _manager = nullptr; // the live holder

    // Clip names in the bundle's sound library.
    std::string gameSound;
    std::string backHitSound;
    std::string sideHitSound;
    std::string LevelComplete;
    std::string LevelFail;
    std::string carCrash;
    std::string menuPageSound;
    std::string boostSound;
    std::string jumpSound;
    std::string carSelectionButton;

    void onEnable() override;
    void onDisable() override;
    void onFirstFrame() override;

    // Gives the holder's own audio source this clip and starts it from the beginning.
    void PlayMusic(const std::string& clip);
    // Plays the clip once at the world origin, apart from the music.
    static void PlayOneShot(const std::string& clip);

    // Named messages for layers below this one (the driving scene), which ask
    // for a clip by the name of the field that keeps it: "boostSound" plays
    // the live holder's boostSound. An unknown field name is logged.
    void PlayOneShotOf(const std::string& clipField);
    void PlayMusicOf(const std::string& clipField);

    static void declare(lw::TypeBuilder<AudioManager>& t);

private:
    // The live holder's clip in the named field; null (and logged) for a name that is no clip field.
    static const std::string* clipIn(const std::string& clipField);
};
