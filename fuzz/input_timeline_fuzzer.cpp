// The input-timeline reader on arbitrary text, and the playback of whatever it
// accepts: a timeline that parses is fed through two seconds of frames into a
// real InputBuilder, as the headless runner would.
#include "FuzzSupport.h"

#include "platform/input/InputBuilder.h"
#include "platform/input/InputTimeline.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lw::fuzz::quietLog();
    const nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    std::string error;
    auto timeline = lw::InputTimeline::parse(doc, "fuzz.json", &error);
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
