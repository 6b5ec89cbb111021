// Challenge links as anyone can type or change them: the parser refuses or
// accepts without reading past the text, says why it refused, and what it
// accepts is made again into the very same payload.
#include "FuzzSupport.h"

#include "progress/ChallengeLink.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lw::fuzz::quietLog();
    const std::string_view link(reinterpret_cast<const char*>(data), size);
    constexpr int today = 20813;
    const ChallengeLink::Parsed parsed = ChallengeLink::parse(link, today);
    if (!parsed.challenge) {
        if (parsed.error == ChallengeLink::Error::none) lw::fuzz::fail("a refused link without a reason");
        return 0;
    }
    const ChallengeLink::Challenge& c = *parsed.challenge;
    if (parsed.error != ChallengeLink::Error::none) lw::fuzz::fail("an accepted link with an error");
    if (c.day > today + 1 || c.day < ChallengeLink::firstDay || c.score > ChallengeLink::maxScore || c.track.empty())
        lw::fuzz::fail("an accepted link outside the checks");
    const size_t hash = link.find('#');
    const std::string_view payload = link.substr(hash == std::string_view::npos ? 0 : hash + 1).substr(2);
    if (ChallengeLink::payloadText(c) != payload) lw::fuzz::fail("an accepted payload is not made again the same");
    return 0;
}
