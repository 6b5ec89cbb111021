/*
 * Turns playback requests into named messages to an object that is looked up afresh on each call,
 * so no pointer to it is kept between calls.
 */
#include "driving/SoundHolder.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace {
void tell(lw::World& world, std::string_view operation, std::string_view clipField) {
    if (lw::Object* holder = world.find(SoundHolder::objectName)) holder->sendMessage(operation, clipField);
}
} // namespace

void SoundHolder::PlayOneShot(lw::World& world, std::string_view clipField) { tell(world, "PlayOneShotOf", clipField); }

void SoundHolder::PlayMusic(lw::World& world, std::string_view clipField) { tell(world, "PlayMusicOf", clipField); }
