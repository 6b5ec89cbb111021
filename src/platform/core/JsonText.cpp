#include "platform/core/JsonText.h"

#include "platform/core/Content.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>

namespace lw {

using Json = nlohmann::json;

namespace {

// A DOM parser that reports the parse error instead of throwing it, so the
// message (with its byte offset) reaches the player as text.
// It also stops at the first array or object nested deeper than
// maxJsonDepth: the library parses with its own stack, but every reader after
// it (the scene description, the error messages, the dump) walks a value by
// recursion, and a file of a million "[" would overflow the real one.
class ReportingParser : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    explicit ReportingParser(Json& j) : json_sax_dom_parser(j, false) {}
    bool parse_error(std::size_t position, const std::string& /*token*/, const nlohmann::detail::exception& ex) {
        failed = true;
        offset = position;
        message = ex.what();
        return false;
    }
    // (sax_parse calls these by name on this type: hiding the base's is enough.)
    bool start_object(std::size_t n) { return deeper() && Base::start_object(n); }
    bool start_array(std::size_t n) { return deeper() && Base::start_array(n); }
    bool end_object() {
        --depth;
        return Base::end_object();
    }
    bool end_array() {
        --depth;
        return Base::end_array();
    }
    bool failed = false;
    bool tooDeep = false;
    std::size_t offset = 0;
    std::string message;

private:
    bool deeper() {
        if (++depth <= maxJsonDepth) return true;
        tooDeep = true;
        return false;
    }
    int depth = 0;
};

std::string lineColumn(std::string_view text, size_t offset) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

std::string cleanParseMessage(std::string m) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." -> the part after ": "
    const auto p = m.find(": ");
    if (p != std::string::npos && m.rfind("[json.exception", 0) == 0) m = m.substr(p + 2);
    return m;
}

bool textAllowed = false;

} // namespace

std::optional<Json> JsonText::parse(std::string_view text, const std::string& file, std::string* error) {
    Json result;
    ReportingParser parser(result);
    const bool ok = Json::sax_parse(text.begin(), text.end(), &parser, nlohmann::detail::input_format_t::json, true);
    if (parser.tooDeep) {
        if (error)
            *error = file + ": nested deeper than " + std::to_string(maxJsonDepth) +
                     " levels of arrays and objects";
        return std::nullopt;
    }
    if (!ok || parser.failed) {
        if (error)
            *error = file + ": malformed JSON at " + lineColumn(text, parser.offset ? parser.offset - 1 : 0) + ": " +
                     cleanParseMessage(parser.message);
        return std::nullopt;
    }
    return result;
}

void JsonText::allow() { textAllowed = true; }
bool JsonText::allowed() { return textAllowed; }

namespace {

template <typename F> std::string shortest(F value) {
    if (!std::isfinite(value)) return "null"; // as dump() writes them
    char text[64];
    char* end = nlohmann::detail::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

template <typename F> std::string plainNumber(F value) {
    std::string s = shortest(value);
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

void writeString(const std::string& s, std::string& out) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += hex[static_cast<unsigned char>(c) >> 4];
                out += hex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void writeValue(const Json& j, std::string& out) {
    // Recursion: every value here has been through parseJson's or the
    // decoder's depth limit, or was made in code.
    switch (j.type()) {
    case Json::value_t::null: out += "null"; return;
    case Json::value_t::boolean: out += j.get<bool>() ? "true" : "false"; return;
    case Json::value_t::number_integer: out += std::to_string(j.get<int64_t>()); return;
    case Json::value_t::number_unsigned: out += std::to_string(j.get<uint64_t>()); return;
    case Json::value_t::number_float: out += shortest(j.get<double>()); return;
    case Json::value_t::string: writeString(j.get_ref<const std::string&>(), out); return;
    case Json::value_t::array: {
        out += '[';
        bool first = true;
        for (const Json& item : j) {
            if (!first) out += ',';
            first = false;
            writeValue(item, out);
        }
        out += ']';
        return;
    }
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) out += ',';
            first = false;
            writeString(it.key(), out);
            out += ':';
            writeValue(it.value(), out);
        }
        out += '}';
        return;
    }
    case Json::value_t::binary:
    case Json::value_t::discarded: out += "null"; return;
    }
}

} // namespace

std::string JsonText::write(const Json& value) {
    std::string out;
    writeValue(value, out);
    return out;
}

std::string JsonText::number(double value) { return shortest(value); }
std::string JsonText::number(float value) { return shortest(value); }
std::string JsonText::plain(double value) { return plainNumber(value); }
std::string JsonText::plain(float value) { return plainNumber(value); }

} // namespace lw
