#pragma once
// The stored form of the star strings and the car-unlock string: five decimal
// entries, each followed by "_" ("3_2_0_0_0_"). The garage decodes them, the
// results page and the car purchase encode them.
#include <string>
#include <string_view>
#include <vector>

class FiveEntryText {
public:
    static constexpr int entryCount = 5;

    // Entries 0..4, each as decimal text followed by "_". Entries the array
    // lacks are written as 0, so the text always has exactly five.
    static std::string Encode(const std::vector<int>& entries);

    // A new five-entry array. The text is split at every "_" and pieces 0..4
    // are read; later pieces are ignored, so a trailing "_" makes no
    // difference. Stored texts can have been changed outside the game: a
    // missing piece or one that is not a whole 32-bit number reads 0, and the
    // text is reported once as a warning.
    static std::vector<int> Decode(std::string_view text);
};
