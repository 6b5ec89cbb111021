// The stored ghost's bytes, as a changed store or a hand-made link can hold
// them: decoding never trusts a count and never reads past the input, and any
// track it accepts encodes back to exactly the bytes it was read from.
//
// The input is read twice: as it is (the checksum refuses nearly all of it),
// and with its checksum made right, so the fuzzer reaches the body's reader.
#include "FuzzSupport.h"

#include "progress/ByteCoding.h"
#include "progress/GhostTrack.h"

#include <cstdint>
#include <vector>

namespace {

void roundTrip(std::span<const uint8_t> bytes) {
    const auto track = GhostTrack::decode(bytes);
    if (!track) return;
    const std::vector<uint8_t> again = track->encode();
    if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()))
        lw::fuzz::fail("an accepted track does not encode back to its bytes");
    if (track->size() > GhostTrack::maxSamples) lw::fuzz::fail("more samples than the limit");
    if (!track->empty() && !track->poseAt(track->duration())) lw::fuzz::fail("no pose at the track's last moment");
    const auto text = GhostTrack::fromText(track->toText());
    if (!text || !(*text == *track)) lw::fuzz::fail("the text form does not read back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lw::fuzz::quietLog();
    const std::span<const uint8_t> input(data, size);
    roundTrip(input);
    std::vector<uint8_t> sealed(input.begin(), input.end());
    ByteCoding::putU32(sealed, ByteCoding::crc32(input));
    roundTrip(sealed);
    return 0;
}
