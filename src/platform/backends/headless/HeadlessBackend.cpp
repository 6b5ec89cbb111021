#include "platform/backends/headless/HeadlessBackend.h"

#include "platform/audio/RecordingAudioBackend.h"
#include "platform/input/InputBuilder.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputTimeline.h"
#include "platform/prefs/PrefStore.h"

namespace lw {

HeadlessBackend::HeadlessBackend(Screen screen, StoreOpener store) : screen_(screen), store_(std::move(store)) {}

std::unique_ptr<PrefStore> HeadlessBackend::openStore(std::string* notice) {
    return store_ ? store_(notice) : nullptr;
}

std::unique_ptr<AudioBackend> HeadlessBackend::openAudio() {
    // A recording, not silence: sources report playing for as long as their
    // clips last, as they would on a device, so a run plays as it would there.
    return std::make_unique<RecordingAudioBackend>();
}

void HeadlessBackend::describeScreen(InputBuilder& input) {
    input.setScreenSize(screen_.width, screen_.height);
    input.setTouchScreen(screen_.touchScreen);
}

bool HeadlessBackend::pollEvents(InputBuilder& input, World& world, std::uint64_t frame) {
    if (recorder_) recorder_->setFrame(frame);
    // Frame times add up as the runner always counted them: frame index × dt.
    if (timeline_) timeline_->feed(input, frame, double(frame) * dt_);
    if (driver_) driver_(world, input, frame);
    return true;
}

double HeadlessBackend::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

} // namespace lw
