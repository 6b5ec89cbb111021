#pragma once
// Decimal numbers written in text that the game reads itself ("0.5" in a
// note of a sound recipe, a value given on the page's address): exact, and
// without strtod, which the page then need not ship.
#include <cstdint>
#include <string_view>

namespace lw {

class Decimal {
public:
    // [+-] digits [. digits] [e|E [+-] digits], with a digit before or after
    // the point; nothing else around it. Read exactly, as strtod would round
    // it, when the digits hold at most 19 significant figures whose value a
    // double holds (up to 2^53) and the power of ten is within 22 of it
    // (every number a person writes); anything else is refused: false.
    static bool read(std::string_view text, double* out);
    // mantissa × 10^power, rounded once, as read() makes it: false when the
    // mantissa is above 2^53 or the power outside -22..22 (it would round twice).
    static bool compose(uint64_t mantissa, int power, double* out);
};

} // namespace lw
