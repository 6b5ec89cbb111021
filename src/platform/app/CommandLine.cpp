/*
 * Turns the argument list into run settings in one left-to-right pass that stops at the first bad
 * argument. An option's value is fetched first, then checked by wholeNumber or seconds where it is
 * a number, or stored as given where it is text. Both helpers return nothing for text they reject,
 * so parse alone words the messages. A repeated option overwrites its earlier value, except that
 * --set values add up in order.
 */
#include "platform/app/CommandLine.h"

#include <cmath>
#include <cstdlib>

namespace lw {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with at most one point and at least one digit: what strtod may then
// read without its signs, exponents, hex forms, spaces or words.
std::optional<double> plainDecimal(std::string_view text) {
    // With at most 32 characters the value stays below 1e32, well inside a double's range.
    if (text.empty() || text.size() > 32) return std::nullopt;
    int digits = 0, points = 0;
    for (char c : text) {
        if (isDigit(c)) ++digits;
        else if (c == '.') ++points;
        else return std::nullopt;
    }
    if (digits == 0 || points > 1) return std::nullopt;
    // strtod needs a terminating zero, which a string_view does not promise, so it reads from a
    // copy.
    const std::string copy(text);
    const double v = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace

// Builds the value digit by digit: "120" goes 1, 12, 120. Leading zeros are accepted but count
// towards the length limit, and both bounds are inclusive.
std::optional<std::uint64_t> CommandLine::wholeNumber(std::string_view text, std::uint64_t min, std::uint64_t max) {
    if (text.empty() || text.size() > 19) return std::nullopt; // 19 digits cannot overflow 64 bits
    std::uint64_t v = 0;
    for (char c : text) {
        if (!isDigit(c)) return std::nullopt;
        v = v * 10 + std::uint64_t(c - '0');
    }
    if (v < min || v > max) return std::nullopt;
    return v;
}

std::optional<double> CommandLine::seconds(std::string_view text, double min, double max) {
    std::optional<double> v;
    // Splits at the first slash: "1/60" gives 1 and 60, so about 0.0167, while "1/2/3" fails
    // because "2/3" is no plain decimal. A zero denominator leaves v empty, which the check below
    // turns into a rejection.
    if (const size_t slash = text.find('/'); slash != std::string_view::npos) {
        const auto num = plainDecimal(text.substr(0, slash));
        const auto den = plainDecimal(text.substr(slash + 1));
        if (num && den && *den > 0) v = *num / *den;
    } else {
        v = plainDecimal(text);
    }
    if (!v || !std::isfinite(*v) || *v < min || *v > max) return std::nullopt;
    return v;
}

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string* error) {
    CommandLine c;
    RunOptions& r = c.run;
    HeadlessOptions& h = c.headless;
    auto bad = [&](const std::string& text) {
        if (error) *error = text;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // Options that take a value; the value may be anything but missing.
        auto value = [&](std::string* out) {
            // Moving i on makes the loop skip the value. The next argument is taken whatever it
            // looks like, so in "--prefs --quiet" the path is "--quiet".
            if (i + 1 >= args.size()) return false;
            *out = args[++i];
            return true;
        };
        auto expected = [&](const std::string& what) {
            return bad(a + ": expected " + what + ", got \"" + v + "\"");
        };
        // An option with a value must be named here as well as in its own branch below. Left out,
        // its branch would see an empty v, and the value would be read as the next option.
        const bool takesValue = a == "--scene" || a == "--frames" || a == "--seconds" || a == "--dt" ||
                                a == "--seed" || a == "--prefs" || a == "--input" || a == "--dump" ||
                                a == "--screenshot" || a == "--screen" || a == "--export-sounds" ||
                                a == "--content" || a == "--set" || a == "--record";
        if (takesValue && !value(&v)) return bad(a + " needs a value");
        if (a == "--input" || a == "--dump" || a == "--screenshot" || a == "--screen" || a == "--record" ||
            a == "--hash" || a == "--dt")
            c.headlessOnly.push_back(a);

        if (a == "--headless") {
            c.headlessMode = true;
        } else if (a == "--scene") {
            r.scene = v;
        } else if (a == "--frames") {
            const auto n = wholeNumber(v, 0, kMaxFrames);
            if (!n) return expected("a whole number of frames up to " + std::to_string(kMaxFrames));
            r.frames = *n;
        } else if (a == "--seconds") {
            const auto s = seconds(v, 0, kMaxSeconds);
            if (!s) return expected("a number of seconds from 0 to " + std::to_string(int(kMaxSeconds)));
            r.seconds = *s;
        } else if (a == "--dt") {
            const auto s = seconds(v, kMinDt, kMaxDt);
            if (!s) return expected("a frame time such as 1/60, from 0.001 to 1 second");
            h.dt = *s;
            h.dtGiven = true;
        } else if (a == "--seed") {
            // The upper bound is the largest 32-bit value, so the cast below loses nothing.
            const auto n = wholeNumber(v, 0, 0xffffffffull);
            if (!n) return expected("a whole number from 0 to 4294967295");
            r.seed = std::uint32_t(*n);
            r.seedGiven = true;
        } else if (a == "--prefs") {
            r.prefsPath = v;
        } else if (a == "--memory-prefs") {
            r.memoryPrefs = true;
        } else if (a == "--input") {
            h.inputFile = v;
        } else if (a == "--dump") {
            h.dumpFile = v;
        } else if (a == "--screenshot") {
            h.screenshotFile = v;
        } else if (a == "--screen") {
            // With "1080x1920" x is 4, giving 1080 and 1920. Without an 'x' both sizes stay empty,
            // and a second 'x' lands in the height's text and fails there.
            const size_t x = v.find('x');
            const auto w = x == std::string::npos ? std::nullopt : wholeNumber(std::string_view(v).substr(0, x), kMinScreen, kMaxScreen);
            const auto ht = x == std::string::npos ? std::nullopt : wholeNumber(std::string_view(v).substr(x + 1), kMinScreen, kMaxScreen);
            if (!w || !ht) return expected("WIDTHxHEIGHT in pixels such as 1080x1920, each from 16 to 8192");
            h.screenWidth = int(*w);
            h.screenHeight = int(*ht);
        } else if (a == "--export-sounds") {
            h.exportSoundsDir = v;
            c.headlessMode = true;
        } else if (a == "--content") {
            r.contentDir = v;
        } else if (a == "--set") {
            r.assignments.push_back(v);
        } else if (a == "--record") {
            h.recordFile = v;
        } else if (a == "--hash") {
            h.printHash = true;
        } else if (a == "--quiet") {
            r.quiet = true;
        } else {
            return bad("unknown option \"" + a + "\"");
        }
    }
    return c;
}

} // namespace lw
