#pragma once
// The runner's command line, read strictly: every number is checked whole
// (no sign, no hex, no exponent, no spaces, no "inf" or "nan") and within
// bounds, so a typo is a clear message and exit status 2 instead of a run that
// never ends or a frame count computed from infinity.
#include "platform/app/RunOptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

class CommandLine {
public:
    // Bounds of what the runner accepts.
    static constexpr std::uint64_t kMaxFrames = 100'000'000; // 19 days at 60 a second
    static constexpr double kMaxSeconds = 86'400;            // a day
    static constexpr double kMinDt = 0.001;
    static constexpr double kMaxDt = 1.0;
    static constexpr int kMinScreen = 16;
    static constexpr int kMaxScreen = 8192;

    RunOptions run;
    HeadlessOptions headless;
    bool headlessMode = false;            // --headless (or --export-sounds) given
    std::vector<std::string> headlessOnly; // headless-only options given, for a warning in the window

    // Parses the arguments (without the program name). Nothing, and *error
    // naming the option and the value, on a bad or unknown argument.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string* error);

    // Digits only, within [min, max].
    static std::optional<std::uint64_t> wholeNumber(std::string_view text, std::uint64_t min, std::uint64_t max);
    // A plain decimal ("0.25", "3", ".5") or a fraction of two ("1/60"), finite
    // and within [min, max].
    static std::optional<double> seconds(std::string_view text, double min, double max);
};

} // namespace lw
