/*
 * Turns decimal text into a double in two stages. read() walks the text once with a single cursor,
 * gathering the digits as one integer and the place of the point as a power of ten; compose() then
 * joins the two. "0.25" becomes mantissa 25 and power -2, then 25 / 100. *out is written only on
 * success.
 */
#include "platform/core/Decimal.h"

#include <cstdint>

namespace lw {

bool Decimal::read(std::string_view text, double* out) {
    size_t at = 0;
    const auto digit = [&] { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    uint64_t mantissa = 0;
    int figures = 0, power = 0, digits = 0;
    const auto take = [&](bool afterPoint) {
        const int d = text[at++] - '0';
        ++digits;
        // Zeros ahead of the first other digit cost no figure: "0.05" ends as mantissa 5, power
        // -2.
        if (mantissa == 0 && d == 0) {
            if (afterPoint) --power; // leading zeros of a fraction only move the point
            return true;
        }
        if (++figures > 19) return false; // past what a 64-bit mantissa holds
        mantissa = mantissa * 10 + uint64_t(d);
        if (afterPoint) --power;
        return true;
    };
    while (digit())
        if (!take(false)) return false;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (digit())
            if (!take(true)) return false;
    }
    // Text such as "", "-" or "." gets this far without a digit.
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool down = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) down = text[at++] == '-';
        if (!digit()) return false;
        int e = 0;
        while (digit()) {
            e = e * 10 + (text[at++] - '0');
            // Stopping here keeps e from overflowing on a long run of digits.
            if (e > 1000) return false;
        }
        power += down ? -e : e;
    }
    if (at != text.size()) return false;
    // Zero skips compose() and its limits, so "0e500" is read, and "-0" keeps its sign.
    if (mantissa == 0) {
        *out = negative ? -0.0 : 0.0;
        return true;
    }
    double v = 0;
    if (!compose(mantissa, power, &v)) return false;
    *out = negative ? -v : v;
    return true;
}

bool Decimal::compose(uint64_t mantissa, int power, double* out) {
    // The mantissa and the power of ten are both exact doubles, so one
    // multiplication or division rounds once: the correctly rounded value.
    static constexpr double tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // The power limits also keep the index inside the 23 entries of tens.
    if (mantissa > (uint64_t(1) << 53) || power < -22 || power > 22) return false;
    const double m = double(mantissa);
    *out = power >= 0 ? m * tens[power] : m / tens[-power];
    return true;
}

} // namespace lw
