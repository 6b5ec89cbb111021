/*
 * Owns the process's one backend and a counter that moves each time it is replaced or created by
 * default.
 */
#include "platform/audio/AudioBackend.h"

#include "platform/audio/RecordingAudioBackend.h"

namespace lw {

namespace {
std::unique_ptr<AudioBackend>& installed() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}
uint64_t g_generation = 1;
} // namespace

// Installing null destroys the old backend; the next current() then makes a recording one and
// counts again.
void AudioBackend::install(std::unique_ptr<AudioBackend> backend) {
    installed() = std::move(backend);
    ++g_generation;
}

AudioBackend& AudioBackend::current() {
    auto& backend = installed();
    if (!backend) {
        backend = std::make_unique<RecordingAudioBackend>();
        ++g_generation;
    }
    return *backend;
}

uint64_t AudioBackend::generation() { return g_generation; }

} // namespace lw
