// The five-entry text of the stored star and car-unlock strings, on arbitrary
// text as a changed save file can hold: decoding always gives five entries,
// and what the game writes back decodes to the same five.
#include "FuzzSupport.h"

#include "progress/FiveEntryText.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lw::fuzz::quietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<int> entries = FiveEntryText::Decode(text);
    if (entries.size() != size_t(FiveEntryText::entryCount)) lw::fuzz::fail("Decode did not give five entries");
    const std::string stored = FiveEntryText::Encode(entries);
    if (FiveEntryText::Decode(stored) != entries) lw::fuzz::fail("Encode then Decode changed the entries");
    if (FiveEntryText::Encode(FiveEntryText::Decode(stored)) != stored) lw::fuzz::fail("Encode is not stable");
    return 0;
}
