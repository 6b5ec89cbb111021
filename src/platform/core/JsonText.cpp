#include "platform/core/JsonText.h"

#include "platform/core/Content.h"

#include <nlohmann/json.hpp>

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

} // namespace lw
