// The input-timeline reader on arbitrary text, and the playback of whatever it
// accepts: a timeline that parses is fed through two seconds of frames into a
// real InputBuilder, as the headless runner would.
#include "FuzzSupport.h"

#include "platform/input/InputBuilder.h"
#include "platform/input/InputTimeline.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lw::fuzz::quietLog();
    // Through the text reader the runner uses for timelines and replays.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto timeline = lw::InputTimeline::parseText(text, "fuzz.json", &error);
    if (!timeline) {
        if (error.empty()) lw::fuzz::fail("a timeline was refused without a message");
        return 0;
    }
    lw::InputBuilder builder;
    for (int frame = 0; frame < 120; ++frame) {
        timeline->feed(builder, uint64_t(frame), frame / 60.0);
        lw::InputState state = builder.snapshot();
        (void)state;
    }
    return 0;
}
