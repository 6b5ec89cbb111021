#pragma once
// The driving scene's way to the persistent sound holder. The holder belongs
// to the menu's layer and outlives scenes, so no scene data of the driving
// scene can point at it: the driving code finds it by its object's name (the
// root that templates/AudioManager.json makes) and asks for a clip by the name
// of the holder's field that keeps it ("boostSound", "gameSound", ...), through
// the holder's named messages. No holder (a drive opened directly): silence.
#include <string_view>

namespace lw {
class World;
}

class SoundHolder {
public:
    static constexpr std::string_view objectName = "AudioManager";

    // The holder's clip in that field, once at the world origin.
    static void PlayOneShot(lw::World& world, std::string_view clipField);
    // The holder's clip in that field as the music on its own audio source.
    static void PlayMusic(lw::World& world, std::string_view clipField);
};
