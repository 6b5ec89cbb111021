// The compiled form of the content must give back exactly the tree the text
// parser makes (every number's kind and bits: the world loaded from it must
// be the same), and bytes that are not a sound compiled file must be refused
// with a message, never read past their end or made into a huge tree.
#include "platform/core/BinaryJson.h"
#include "platform/core/Content.h"
#include "platform/core/Decimal.h"
#include "platform/core/JsonText.h"
#include "platform/core/StaticFields.h"

#include "CompiledPack.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>

namespace {

using Json = nlohmann::json;

// Equal as trees, with each value's kind and each double's bits: operator==
// takes 1 and 1.0, or 0.0 and -0.0, for the same.
::testing::AssertionResult sameTree(const Json& a, const Json& b, const std::string& at = "") {
    // The kinds are compared first because the library keeps signed, unsigned and floating numbers
    // apart. It names all three "number", so a failure that reads "number vs number" means that
    // the kinds differ.
    if (a.type() != b.type()) return ::testing::AssertionFailure() << at << ": " << a.type_name() << " vs " << b.type_name();
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        // Comparing the bytes tells 0.0 from -0.0, which == would not.
        if (std::memcmp(&x, &y, sizeof x) != 0) return ::testing::AssertionFailure() << at << ": " << x << " vs " << y;
    } else if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": " << a.size() << " vs " << b.size() << " items";
        // Stops at the first difference. The path grows with each level, so a failure names the
        // spot, such as /objects/0/name.
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = sameTree(a[i], b[i], at + "/" + std::to_string(i)); !r) return r;
    } else if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": " << a.size() << " vs " << b.size() << " keys";
        // With equal sizes, finding each key of a in b proves that the key sets are the same. The
        // check has to come before b[...], since indexing a const object with a key it lacks is
        // undefined.
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key())) return ::testing::AssertionFailure() << at << ": no key " << it.key();
            if (auto r = sameTree(it.value(), b[it.key()], at + "/" + it.key()); !r) return r;
        }
    } else if (a != b) {
        return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
    }
    return ::testing::AssertionSuccess();
}

// A failed encode is recorded against the running test but does not stop it; the caller then gets
// whatever was written to out.
std::string encoded(const Json& value) {
    std::string out, error;
    EXPECT_TRUE(lw::BinaryJson::encode(value, &out, &error)) << error;
    return out;
}

Json nested(int levels) {
    Json j = 1;
    // Wraps the value in one more array each time, so nested(2) is [[1]]. Used at exactly the
    // depth limit, which must pass, and one beyond it, which must not.
    for (int i = 0; i < levels; ++i) j = Json::array({j});
    return j;
}

TEST(BinaryJson, GivesBackEveryKindOfValueExactly) {
    // Chosen for the edges: 0u and 0 differ only in kind, 0.0 and -0.0 only in sign. double(1.1f)
    // has no short decimal form, 5e-324 is the smallest double above zero, and the string with a
    // NUL inside is built with its length so that it is not cut there.
    const Json cases[] = {
        nullptr, true, false, 0u, 0, -1, 42u, std::numeric_limits<uint64_t>::max(),
        std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
        0.0, -0.0, 0.5, -12.75, 0.1, 1e22, 1e-22, 123456.789, 3.141592653589793,
        1e300, 5e-324, std::numeric_limits<double>::max(), double(1.1f), 9007199254740993.0,
        "", "text", std::string("a\0b", 3), "\xc3\xa9\xe2\x82\xac\xf0\x9f\x9a\x97", std::string(300, 'x'),
        Json::array(), Json::object(), Json::array({1, "a", nullptr, Json::array({2.5})}),
        Json{{"b", 1}, {"a", Json{{"", -0.25}}}}, nested(lw::maxJsonDepth),
    };
    for (const Json& value : cases) {
        // Shortened, as the long string and the deepest nesting would otherwise flood the failure
        // message.
        SCOPED_TRACE(value.dump().substr(0, 80));
        std::string error;
        const std::string bytes = encoded(value);
        EXPECT_TRUE(lw::BinaryJson::isEncoded(bytes));
        const auto back = lw::BinaryJson::decode(bytes, "case", &error);
        ASSERT_TRUE(back) << error;
        EXPECT_TRUE(sameTree(value, *back));
        // And parseJson, which every reader of the game goes through, takes it.
        const auto viaReaders = lw::parseJson(bytes, "case", &error);
        ASSERT_TRUE(viaReaders) << error;
        EXPECT_TRUE(sameTree(value, *viaReaders));
    }
}

TEST(BinaryJson, EveryContentFileComesBackAsItsTextParses) {
    std::string error;
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(LANEWAY_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        std::string text;
        ASSERT_TRUE(lw::readWholeFile(entry.path().string(), &text));
        const auto parsed = lw::JsonText::parse(text, "f", &error);
        ASSERT_TRUE(parsed) << error;
        const std::string bytes = encoded(*parsed);
        // Holds for each file by itself, not just for the total, so a small file that grew when
        // compiled would fail here.
        EXPECT_LT(bytes.size(), text.size());
        const auto back = lw::BinaryJson::decode(bytes, "f", &error);
        ASSERT_TRUE(back) << error;
        EXPECT_TRUE(sameTree(*parsed, *back));
        ++files;
    }
    // Guards against a wrong or empty folder, where the loop would check nothing and the test
    // would still pass.
    EXPECT_GT(files, 50u);
}

TEST(BinaryJson, RefusesWhatJsonTextCannotHoldOrNestsTooDeep) {
    std::string out, error;
    // A binary value is a kind that the library can hold but JSON text cannot express, so the
    // encoder has to refuse it and not invent a form.
    EXPECT_FALSE(lw::BinaryJson::encode(Json::binary({1, 2}), &out, &error));
    EXPECT_NE(error.find("no form"), std::string::npos) << error;
    EXPECT_FALSE(lw::BinaryJson::encode(nested(lw::maxJsonDepth + 1), &out, &error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
}

TEST(BinaryJson, RefusesDamagedBytesWithAMessage) {
    const std::string good = encoded(Json{{"objects", Json::array({Json{{"name", "car"}, {"position", {1.5, 0, -2}}}})}});
    // The first five bytes mark a compiled file. The cases below put them before their damage, so
    // that the decoder gets past the mark and meets the damage itself.
    const std::string magic = good.substr(0, 5);
    std::string tooDeep = magic;
    // The loop runs to maxJsonDepth inclusive, which makes 129 levels for a limit of 128. The
    // closing zero byte is added with push_back because += "\0" would append nothing.
    for (int i = 0; i <= lw::maxJsonDepth; ++i) tooDeep += "\x08\x01";
    tooDeep.push_back('\0');
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    // Literals such as "\x0f" "abc" are split on purpose: a hex escape takes in every hex digit
    // that follows, so the letters would become part of the number. The case built with a length
    // of 10 needs it because its last byte is zero, where a plain C string would end.
    const Case cases[] = {
        {"not compiled", "{\"a\": 1}", "does not start"},
        {"the magic alone", magic, "cut short"},
        {"an unknown tag", magic + "\x0b", "unknown tag 11"},
        {"a count past the end", magic + "\x08\xff\xff\xff\xff\x0f", "count"},
        {"a string longer than the bytes", magic + "\x07\xff\xff\xff\xff\x0f" "abc", "string cut short"},
        {"a key cut short", magic + "\x09\x01\x05" "ab", "string cut short"},
        {"a string that is not UTF-8", magic + "\x07\x02" "a\xff", "not UTF-8"},
        {"an overlong form", magic + "\x07\x02\xc0\xaf", "not UTF-8"},
        {"a surrogate", magic + "\x07\x03\xed\xa0\x80", "not UTF-8"},
        {"past U+10FFFF", magic + "\x07\x04\xf4\x90\x80\x80", "not UTF-8"},
        {"a key cut inside a character", magic + "\x09\x01\x02" "a\xe2\x00", "not UTF-8"},
        {"a varint of eleven bytes", magic + "\x03" + std::string(10, '\xff') + "\x01", "too long"},
        {"a varint past 64 bits", magic + "\x03" + std::string(9, '\xff') + "\x02", "too long"},
        {"a double cut short", magic + "\x06\x00\x00", "cut short"},
        {"digits past 2^53", magic + std::string("\x05\x82\x80\x80\x80\x80\x80\x80\x20\x00", 10), "exact digits"},
        {"a power past 22", magic + "\x05\x02\x2e", "exact digits"},
        {"a huge power", magic + "\x05\x02\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", "exact digits"},
        {"nested too deep", tooDeep, "nested deeper than 128"},
        {"bytes after the value", good + std::string(1, '\0'), "1 bytes after the value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(lw::BinaryJson::decode(c.bytes, "scenes/X.json", &error));
        // Each message must also begin with the name given to decode, so that a reader of the log
        // knows which file was damaged.
        EXPECT_NE(error.find("scenes/X.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // Cut anywhere, the bytes are refused, never read past.
    for (size_t n = 5; n < good.size(); ++n) {
        std::string error;
        EXPECT_FALSE(lw::BinaryJson::decode(good.substr(0, n), "cut", &error)) << n;
        EXPECT_NE(error.find("at byte"), std::string::npos) << error;
    }
}

// Both the digits and the power of ten have limits: whole numbers up to 2^53 and powers up to
// 10^22 are exact as doubles, so one multiplication or division rounds correctly. That is why
// 9007199254740992 is read and 9007199254740993 refused. The second list therefore mixes malformed
// text with sound numbers beyond those limits, such as 1e-30.
TEST(Decimal, ReadsAsStrtodRoundsAndRefusesTheRest) {
    for (const char* text : {"0", "0.5", "-12.75", "+2", ".5", "5.", "0.1", "1e5", "1.5E-3", "9007199254740992", "0.000001", "3.14159265358979", "-0.0",
                             "1e22", "1e-22", "2.5e+10", "00012"}) {
        double d = 0;
        ASSERT_TRUE(lw::Decimal::read(text, &d)) << text;
        const double expected = std::strtod(text, nullptr);
        EXPECT_EQ(std::memcmp(&d, &expected, sizeof d), 0) << text << ": " << d << " vs " << expected;
    }
    for (const char* text : {"", "-", ".", "e5", "1e", "1e+", "0x10", "inf", "nan", " 1", "1 ", "1..2", "1.2.3",
                             "12345678901234567890", "9007199254740993", "0.30000000000000004", "1e400", "1e-30", "1,5", "--1"}) {
        double d = 0;
        EXPECT_FALSE(lw::Decimal::read(text, &d)) << text;
    }
    // Decimals as people write them, at random: each as strtod rounds it.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Below 10^15, so the digits stay under 2^53, and at most 15 of them follow the point.
        // Each text made here is thus within what read accepts, and a refusal is a failure.
        const uint64_t digits = random() % 1000000000000000ull;
        const int point = int(random() % 16);
        std::string text = std::to_string(digits);
        // point is how many digits follow the decimal point: 12345 with 2 becomes 123.45, and with
        // 0 it becomes "12345.". When there are not more digits than that, the number stays whole.
        if (point < int(text.size())) text.insert(text.size() - size_t(point), ".");
        if (random() % 2) text = "-" + text;
        double d = 0;
        ASSERT_TRUE(lw::Decimal::read(text, &d)) << text;
        const double expected = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(std::memcmp(&d, &expected, sizeof d), 0) << text;
    }
}

// plainValue may decline a text, but what it does return must match the parser in value and kind.
// Since declining everything would satisfy the first loop, the second one names texts that it has
// to accept.
TEST(StaticFieldsPlainValue, GivesWhatTheTextParserGivesOrNothing) {
    for (const char* text : {"true", "false", "null", "0", "-0", "7", "-7", "18446744073709551615",
                             "-9223372036854775808", "1.5", "-0.25", "1e5", "2.5E-3", "\"Garage\"", "\"\"",
                             "\"a b\"", "007", "1.", ".5", "+1", "-", "tru", "\"a\\\"b\"", "\"caf\xc3\xa9\"",
                             "1e400", "18446744073709551616", "Garage", "[1]", "0x1"}) {
        SCOPED_TRACE(text);
        const auto plain = lw::StaticFields::plainValue(text);
        if (!plain) continue; // set() then takes the text as text, as it does for what is not JSON
        const auto parsed = lw::JsonText::parse(text, "set", nullptr);
        // Fails if plainValue gave a value for text that the parser refuses, for example by
        // reading 007 as 7.
        ASSERT_TRUE(parsed);
        EXPECT_TRUE(sameTree(*parsed, *plain));
    }
    // The values the page's address gives drives do come through.
    for (const char* text : {"1", "true", "2.5", "\"Garage\""})
        EXPECT_TRUE(lw::StaticFields::plainValue(text)) << text;
}

} // namespace
