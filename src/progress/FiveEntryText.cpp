/*
 * Converts lists of integers to underscore-terminated decimal text and back, tolerating damaged
 * input. Encode pads a short list with zeros; Decode cuts the text piece by piece, lets parsePiece
 * judge each, and gathers any trouble into one flag so that a text is logged at most once.
 */
#include "progress/FiveEntryText.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

std::optional<int> parsePiece(std::string_view piece) {
    // from_chars refuses a leading '+', so one is removed here; the next test turns away a second
    // one.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty() || piece.front() == '+') return std::nullopt;
    int value = 0;
    const char* end = piece.data() + piece.size();
    const auto [ptr, ec] = std::from_chars(piece.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt; // overflow, "3a", "-", ...
    return value;
}

} // namespace

std::string FiveEntryText::Encode(const std::vector<int>& entries) {
    std::string text;
    for (size_t i = 0; i < std::max(entries.size(), size_t(entryCount)); ++i) {
        text += std::to_string(i < entries.size() ? entries[i] : 0);
        text += '_';
    }
    return text;
}

std::vector<int> FiveEntryText::Decode(std::string_view text, int count) {
    count = std::max(count, int(entryCount));
    std::vector<int> entries(size_t(count), 0);
    bool malformed = false;
    size_t start = 0;
    for (int i = 0; i < count; ++i) {
        // A start beyond the size means the last piece had no separator after it. With "3_2" and
        // five entries, the third round stops here and entries 2 to 4 keep their 0.
        if (start > text.size()) {
            malformed = malformed || i < entryCount; // fewer than five pieces
            break;
        }
        const size_t sep = text.find('_', start);
        const std::string_view piece = text.substr(start, sep == std::string_view::npos ? text.npos : sep - start);
        if (const auto v = parsePiece(piece))
            entries[size_t(i)] = *v;
        else if (i < entryCount || !piece.empty()) // an empty piece after the fifth: a shorter text
            malformed = true;
        // After a trailing "_" start equals the size, which still yields one empty piece; size + 1
        // marks the true end.
        start = sep == std::string_view::npos ? text.size() + 1 : sep + 1;
    }
    if (malformed)
        lw::Log::warning("progress", "five-entry text \"" + std::string(text) +
                                         "\" is malformed; missing or unreadable entries read 0");
    return entries;
}
