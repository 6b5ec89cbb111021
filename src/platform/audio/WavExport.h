#pragma once
// Writes clips as WAV files (16-bit PCM, mono), to listen to the synthesized
// sounds outside the game: `laneway --export-sounds DIR`.
#include "platform/audio/AudioClip.h"

#include <string>

namespace lw {

class Content;

bool exportWav(const AudioClip& clip, const std::string& path, std::string* error);
// Synthesizes every recipe of sounds/index.json into DIR/NAME.wav (DIR is
// made if missing). Goes on past a bad recipe; false with every problem in
// *error, one per line, when any failed.
bool exportAllSounds(const Content& content, const std::string& dir, std::string* error);

} // namespace lw
