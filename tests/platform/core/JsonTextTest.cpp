// The game's own writer of JSON values (messages, the page's GUI report) must
// write what nlohmann-json's dump() writes, without its printf and without
// stopping on a string that is not UTF-8.
#include "platform/core/File.h"
#include "platform/core/JsonText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <limits>
#include <string>

namespace {

using Json = nlohmann::json;

TEST(JsonTextWrite, WritesWhatDumpWrites) {
    const Json cases[] = {
        nullptr, true, false, 0, -0.0, 0.5, 200.0, -12.75, 1e20, 1e300, 5e-324, 0.1, 1.0 / 3,
        std::numeric_limits<uint64_t>::max(), std::numeric_limits<int64_t>::min(),
        "", "plain", "quote \" and \\ back", "\b\f\n\r\t", std::string("\x01\x1f\x7f", 3), std::string("nul\0", 4),
        "caf\xc3\xa9 \xe2\x82\xac", Json::array(), Json::object(),
        Json{{"b", Json::array({1, 2.5, "x"})}, {"a", Json{{"", nullptr}}}},
    };
    for (const Json& j : cases) EXPECT_EQ(lw::JsonText::write(j), j.dump());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(LANEWAY_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") continue;
        std::string text, error;
        ASSERT_TRUE(lw::readWholeFile(entry.path().string(), &text));
        const auto j = lw::JsonText::parse(text, entry.path().string(), &error);
        ASSERT_TRUE(j) << error;
        EXPECT_EQ(lw::JsonText::write(*j), j->dump()) << entry.path();
    }
    // Where dump() would stop the program, the bytes are written as they are.
    EXPECT_EQ(lw::JsonText::write(Json("a\xff")), "\"a\xff\"");
}

TEST(JsonTextWrite, NumbersForMessages) {
    struct Case {
        double value;
        const char* number;
        const char* plain;
    };
    for (const Case& c : {Case{0.5, "0.5", "0.5"}, Case{200, "200.0", "200"}, Case{0, "0.0", "0"},
                          Case{-1000, "-1000.0", "-1000"}, Case{1e20, "1e+20", "1e+20"}, Case{-1e300, "-1e+300", "-1e+300"},
                          Case{0.1, "0.1", "0.1"}, Case{std::numeric_limits<double>::infinity(), "null", "null"}}) {
        EXPECT_EQ(lw::JsonText::number(c.value), c.number);
        EXPECT_EQ(lw::JsonText::plain(c.value), c.plain);
    }
    // A float by its own digits, not the double it widens to.
    EXPECT_EQ(lw::JsonText::plain(0.1f), "0.1");
    EXPECT_EQ(lw::JsonText::plain(30.0f), "30");
}

} // namespace
