#pragma once
// The stored form of the star strings and the car-unlock string: decimal
// entries, each followed by "_" ("3_2_0_0_0_"). The garage decodes them, the
// results page and the car purchase encode them.
//
// Five entries is the form every store holds today; a roster with a sixth
// car or mission makes the text longer (one entry per car or mission, never
// fewer than five), and a five-entry text still reads: the entries after the
// fifth read 0, as nothing was earned or bought there yet.
#include <string>
#include <string_view>
#include <vector>

class FiveEntryText {
public:
    static constexpr int entryCount = 5;

    // Every entry of the array (at least five), each as decimal text followed
    // by "_". Entries the array lacks below five are written as 0.
    static std::string Encode(const std::vector<int>& entries);

    // A new array of `count` entries (at least five). The text is split at
    // every "_" and pieces 0..count-1 are read; later pieces are ignored, so a
    // trailing "_" makes no difference. Stored texts can have been changed
    // outside the game: a missing piece among the first five or one that is
    // not a whole 32-bit number reads 0, and the text is reported once as a
    // warning. Pieces missing after the fifth read 0 silently (texts written
    // before the roster grew).
    static std::vector<int> Decode(std::string_view text, int count = entryCount);
};
