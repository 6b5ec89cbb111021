#include "platform/core/BinaryJson.h"

#include "platform/core/Content.h"
#include "platform/core/Decimal.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace lw {

using Json = nlohmann::json;

namespace {

constexpr std::string_view kMagic{"\0LWJ\x01", 5};

enum Tag : unsigned char {
    Null = 0,
    False = 1,
    True = 2,
    Unsigned = 3,
    Signed = 4,
    Decimal = 5,
    Double = 6,
    String = 7,
    Array = 8,
    Object = 9,
};

void putVarint(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(char((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(char(v));
}

template <typename T> void putBits(std::string& out, T value) {
    // Little endian whatever the machine, byte by byte.
    using U = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
    U bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (size_t i = 0; i < sizeof bits; ++i) out.push_back(char(bits >> (8 * i) & 0xFF));
}

// The fewest digits whose value Decimal::compose makes into exactly |d|: what
// the decoder will make of them, bit for bit, checked here.
bool shortestDecimal(double d, uint64_t* mantissa, int* power) {
    const double a = std::fabs(d);
    if (!std::isfinite(a)) return false;
    for (int figures = 1; figures <= 17; ++figures) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*e", figures - 1, a);
        uint64_t m = 0;
        int digits = 0;
        const char* c = text;
        for (; *c && *c != 'e'; ++c)
            if (*c != '.') {
                m = m * 10 + uint64_t(*c - '0');
                ++digits;
            }
        if (*c != 'e') return false;
        int p = std::atoi(c + 1) - (digits - 1);
        while (m != 0 && m % 10 == 0) {
            m /= 10;
            ++p;
        }
        double v = 0;
        if (lw::Decimal::compose(m, m == 0 ? 0 : p, &v) && v == a) {
            *mantissa = m;
            *power = m == 0 ? 0 : p;
            return true;
        }
    }
    return false;
}

struct Encoder {
    std::string body;
    std::string error;

    // Strings are written where they stand, not numbered in a table: the same
    // key's bytes then repeat from file to file as they do in the text, and
    // gzip takes them as it takes the text's (a table numbered per file gave
    // the pack 4 KB more gzip than the text; this, 2 KB less).
    void string(const std::string& s) {
        putVarint(body, s.size());
        body += s;
    }

    bool value(const Json& j, int depth) {
        switch (j.type()) {
        case Json::value_t::null: body.push_back(char(Null)); return true;
        case Json::value_t::boolean: body.push_back(char(j.get<bool>() ? True : False)); return true;
        case Json::value_t::number_unsigned:
            body.push_back(char(Unsigned));
            putVarint(body, j.get<uint64_t>());
            return true;
        case Json::value_t::number_integer: {
            const int64_t v = j.get<int64_t>();
            body.push_back(char(Signed));
            putVarint(body, (uint64_t(v) << 1) ^ uint64_t(v >> 63));
            return true;
        }
        case Json::value_t::number_float: {
            // The content's numbers are short decimals (0.35, 12.5): written
            // as their digits, they take two or three bytes and compress as
            // well as the text did; as IEEE bits they take eight and do not.
            const double d = j.get<double>();
            uint64_t mantissa = 0;
            int power = 0;
            if (shortestDecimal(d, &mantissa, &power)) {
                body.push_back(char(Decimal));
                putVarint(body, mantissa << 1 | (std::signbit(d) ? 1 : 0));
                putVarint(body, uint64_t(power < 0 ? -2 * power - 1 : 2 * power));
            } else {
                body.push_back(char(Double));
                putBits(body, d);
            }
            return true;
        }
        case Json::value_t::string:
            body.push_back(char(String));
            string(j.get_ref<const std::string&>());
            return true;
        case Json::value_t::array:
        case Json::value_t::object: {
            if (depth >= maxJsonDepth) {
                error = "nested deeper than " + std::to_string(maxJsonDepth) + " levels of arrays and objects";
                return false;
            }
            const bool object = j.is_object();
            body.push_back(char(object ? Object : Array));
            putVarint(body, j.size());
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (object) string(it.key());
                if (!value(it.value(), depth + 1)) return false;
            }
            return true;
        }
        case Json::value_t::binary:
        case Json::value_t::discarded: break;
        }
        error = "holds a value JSON text has no form for";
        return false;
    }
};

class Decoder {
public:
    explicit Decoder(std::string_view bytes) : bytes_(bytes) {}

    bool document(Json* out) {
        at_ = kMagic.size();
        if (!value(out, 0)) return false;
        if (at_ != bytes_.size()) return fail(std::to_string(bytes_.size() - at_) + " bytes after the value");
        return true;
    }

    const std::string& problem() const { return problem_; }
    size_t where() const { return at_; }

private:
    size_t left() const { return bytes_.size() - at_; }

    bool fail(std::string what) {
        problem_ = std::move(what);
        return false;
    }

    bool varint(uint64_t* out) {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= bytes_.size()) return false;
            const auto b = static_cast<unsigned char>(bytes_[at_++]);
            // The tenth byte has room for one bit only.
            if (shift == 63 && b > 1) return false;
            v |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) {
                *out = v;
                return true;
            }
        }
        return false;
    }

    template <typename T> bool bits(T* out) {
        using U = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
        if (left() < sizeof(U)) return false;
        U v = 0;
        for (size_t i = 0; i < sizeof(U); ++i) v |= U(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        at_ += sizeof(U);
        std::memcpy(out, &v, sizeof v);
        return true;
    }

    bool string(std::string_view* out) {
        uint64_t length = 0;
        if (!varint(&length) || length > left()) return fail("a string cut short");
        *out = bytes_.substr(at_, size_t(length));
        // The text parser takes UTF-8 only, and the writers after it (the
        // dump, messages) count on that.
        if (!utf8(*out)) return fail("a string that is not UTF-8");
        at_ += size_t(length);
        return true;
    }

    // Well-formed UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing past U+10FFFF.
    static bool utf8(std::string_view s) {
        for (size_t i = 0; i < s.size();) {
            const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
            const unsigned char c = b(i);
            if (c < 0x80) {
                ++i;
                continue;
            }
            size_t n = 0;
            unsigned char lo = 0x80, hi = 0xBF; // the second byte's range
            if (c >= 0xC2 && c <= 0xDF) n = 1;
            else if (c >= 0xE0 && c <= 0xEF) {
                n = 2;
                if (c == 0xE0) lo = 0xA0;
                if (c == 0xED) hi = 0x9F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                n = 3;
                if (c == 0xF0) lo = 0x90;
                if (c == 0xF4) hi = 0x8F;
            } else {
                return false;
            }
            if (s.size() - i <= n || b(i + 1) < lo || b(i + 1) > hi) return false;
            for (size_t k = 2; k <= n; ++k)
                if (b(i + k) < 0x80 || b(i + k) > 0xBF) return false;
            i += n + 1;
        }
        return true;
    }

    bool value(Json* out, int depth) {
        if (at_ >= bytes_.size()) return fail("cut short where a value should be");
        const auto tag = static_cast<unsigned char>(bytes_[at_++]);
        switch (tag) {
        case Null: *out = nullptr; return true;
        case False: *out = false; return true;
        case True: *out = true; return true;
        case Unsigned: {
            uint64_t v = 0;
            if (!varint(&v)) return fail("cut short or too long in a number");
            *out = v;
            return true;
        }
        case Signed: {
            uint64_t z = 0;
            if (!varint(&z)) return fail("cut short or too long in a number");
            *out = int64_t(z >> 1) ^ -int64_t(z & 1);
            return true;
        }
        case Decimal: {
            uint64_t digits = 0, zigzag = 0;
            double v = 0;
            if (!varint(&digits) || !varint(&zigzag)) return fail("cut short in a number");
            const int64_t power = zigzag > 64 ? 64 : int64_t(zigzag >> 1) ^ -int64_t(zigzag & 1);
            if (!lw::Decimal::compose(digits >> 1, int(power), &v)) return fail("a number past the exact digits");
            *out = (digits & 1) ? -v : v;
            return true;
        }
        case Double: {
            double d = 0;
            if (!bits(&d)) return fail("cut short in a number");
            *out = d;
            return true;
        }
        case String: {
            std::string_view s;
            if (!string(&s)) return false;
            *out = std::string(s);
            return true;
        }
        case Array:
        case Object: {
            if (depth >= maxJsonDepth)
                return fail("nested deeper than " + std::to_string(maxJsonDepth) + " levels of arrays and objects");
            uint64_t count = 0;
            // An item takes a byte at least, a member two (its key's length, its tag):
            // a count past that is a lie.
            if (!varint(&count) || count > left() / (tag == Object ? 2 : 1))
                return fail("a count of items past the end");
            if (tag == Array) {
                *out = Json::array();
                auto& items = out->get_ref<Json::array_t&>();
                // Grown item by item, never to a count the bytes only claim:
                // the items decoded are bounded by the bytes read.
                for (uint64_t i = 0; i < count; ++i)
                    if (!value(&items.emplace_back(), depth + 1)) return false;
            } else {
                *out = Json::object();
                auto& members = out->get_ref<Json::object_t&>();
                for (uint64_t i = 0; i < count; ++i) {
                    std::string_view key;
                    if (!string(&key)) return false;
                    // A key given twice keeps its last value, as the text parser does.
                    if (!value(&members[std::string(key)], depth + 1)) return false;
                }
            }
            return true;
        }
        default: --at_; return fail("unknown tag " + std::to_string(tag));
        }
    }

    std::string_view bytes_;
    size_t at_ = 0;
    std::string problem_;
};

} // namespace

bool BinaryJson::isEncoded(std::string_view bytes) { return bytes.substr(0, kMagic.size()) == kMagic; }

bool BinaryJson::encode(const Json& value, std::string* out, std::string* error) {
    Encoder e;
    if (!e.value(value, 0)) {
        if (error) *error = e.error;
        return false;
    }
    out->assign(kMagic);
    out->append(e.body);
    return true;
}

std::optional<Json> BinaryJson::decode(std::string_view bytes, const std::string& file, std::string* error) {
    if (!isEncoded(bytes)) {
        if (error) *error = file + ": compiled JSON: it does not start as the compiled form does";
        return std::nullopt;
    }
    Decoder d(bytes);
    Json out;
    if (!d.document(&out)) {
        if (error) *error = file + ": compiled JSON: " + d.problem() + ", at byte " + std::to_string(d.where());
        return std::nullopt;
    }
    return out;
}

} // namespace lw
