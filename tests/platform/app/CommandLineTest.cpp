// The runner's command line: every number whole, finite and within bounds, or
// a message naming the option.
#include "platform/app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Passes the words as they would follow the program name. The result is empty on refusal, with the
// reason left in error.
std::optional<lw::CommandLine> parse(const std::vector<std::string>& args, std::string* error) {
    return lw::CommandLine::parse(args, error);
}

// Each row is parsed on its own and judged by its own check. Several rows sit on the edge of a
// range: 100000000 frames equals kMaxFrames and 86400 seconds passes, while the refusal test below
// has 100000001 and 86401.
TEST(CommandLine, AcceptsWellFormedValues) {
    struct Case {
        std::vector<std::string> args;
        // The fixed signature lets every generic lambda in the table share one type; auto& then
        // binds to a const CommandLine.
        std::function<bool(const lw::CommandLine&)> holds;
    };
    // The comparisons of dt are exact, so "1/60" must be divided in double precision: a float
    // quotient would differ from 1.0 / 60.0. In the last row headlessOnly keeps the option names
    // in the order given and leaves out the value d.json.
    const Case cases[] = {
        {{"--frames", "120"}, [](auto& c) { return c.run.frames == 120; }},
        {{"--frames", "0"}, [](auto& c) { return c.run.frames == 0; }},
        {{"--frames", "100000000"}, [](auto& c) { return c.run.frames == lw::CommandLine::kMaxFrames; }},
        {{"--seconds", "2.5"}, [](auto& c) { return c.run.seconds == 2.5; }},
        {{"--seconds", ".5"}, [](auto& c) { return c.run.seconds == 0.5; }},
        {{"--seconds", "86400"}, [](auto& c) { return c.run.seconds == 86400; }},
        {{"--dt", "1/60"}, [](auto& c) { return c.headless.dt == 1.0 / 60.0 && c.headless.dtGiven; }},
        {{"--dt", "0.0167"}, [](auto& c) { return c.headless.dt == 0.0167; }},
        {{"--dt", "1/1000"}, [](auto& c) { return c.headless.dt == 0.001; }},
        {{"--seed", "4294967295"}, [](auto& c) { return c.run.seed == 4294967295u && c.run.seedGiven; }},
        {{"--screen", "1080x1920"}, [](auto& c) { return c.headless.screenWidth == 1080 && c.headless.screenHeight == 1920; }},
        {{"--headless", "--scene", "Menu", "--set", "a=1", "--set", "b=2"},
         [](auto& c) { return c.headlessMode && c.run.scene == "Menu" && c.run.assignments.size() == 2; }},
        {{"--export-sounds", "out"}, [](auto& c) { return c.headlessMode && c.headless.exportSoundsDir == "out"; }},
        {{"--dump", "d.json", "--hash"}, [](auto& c) { return c.headlessOnly == std::vector<std::string>{"--dump", "--hash"}; }},
    };
    for (const Case& c : cases) {
        std::ostringstream name;
        for (const auto& a : c.args) name << a << ' ';
        SCOPED_TRACE(name.str());
        std::string error;
        const auto line = parse(c.args, &error);
        // Stops the test here on a refusal, since the next check dereferences the result.
        ASSERT_TRUE(line) << error;
        EXPECT_TRUE(c.holds(*line));
    }
}

// Every row must fail with a message that starts with the option and quotes the value, so a
// refusal for some other reason does not pass.
TEST(CommandLine, RefusesMalformedOrUnboundedNumbersNamingTheOption) {
    struct Case {
        const char* option;
        const char* value;
    };
    // The upper limits are tested one past the last good value: 4294967296 no longer fits 32 bits,
    // whereas 4294967295 is accepted above. Spaces, signs and trailing characters count as
    // malformed even where the rest is a good number.
    const Case cases[] = {
        // Would run for ever or wrap around.
        {"--frames", "-5"}, {"--frames", " -5"}, {"--frames", "+5"}, {"--frames", "0x10"}, {"--frames", "1e3"},
        {"--frames", "12345678901234567890123"}, {"--frames", "100000001"}, {"--frames", ""}, {"--frames", "5 "},
        // Infinite or overflowing frame counts.
        {"--seconds", "inf"}, {"--seconds", "nan"}, {"--seconds", "1e309"}, {"--seconds", "1e300"},
        {"--seconds", "86401"}, {"--seconds", "-1"}, {"--seconds", "0x1p3"}, {"--seconds", "1/0"},
        {"--seconds", "1.2.3"}, {"--seconds", "."},
        // Tiny or absent frame times.
        {"--dt", "0"}, {"--dt", "1e-300"}, {"--dt", "0.0001"}, {"--dt", "1/0"}, {"--dt", "2"}, {"--dt", "1/"},
        {"--dt", "/60"}, {"--dt", "nan/60"}, {"--dt", "-1/60"},
        {"--seed", "4294967296"}, {"--seed", "-1"}, {"--seed", "seven"},
        {"--screen", "0x100"}, {"--screen", "100x100x"}, {"--screen", "+100x100"}, {"--screen", "100"},
        {"--screen", "8193x100"}, {"--screen", "100x 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " \"" + c.value + "\"");
        std::string error;
        EXPECT_FALSE(parse({c.option, c.value}, &error));
        // rfind with start 0 can match at position 0 alone, so this tests a prefix and leaves the
        // rest of the message free.
        EXPECT_EQ(error.rfind(std::string(c.option) + ": expected", 0), 0u) << error;
        // The quotes make an empty value or a trailing space visible: "5 " must come back with its
        // space.
        EXPECT_NE(error.find(std::string("\"") + c.value + "\""), std::string::npos) << error;
    }
}

TEST(CommandLine, RefusesUnknownOptionsAndMissingValues) {
    std::string error;
    EXPECT_FALSE(parse({"--frames"}, &error));
    EXPECT_EQ(error, "--frames needs a value");
    // "--scene" takes "Menu" as its value, so the first word left without a meaning is "--fast".
    EXPECT_FALSE(parse({"--scene", "Menu", "--fast"}, &error));
    EXPECT_EQ(error, "unknown option \"--fast\"");
}

} // namespace
