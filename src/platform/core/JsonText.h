#pragma once
// JSON text, the content's editable form: the reporting parser behind
// parseJson (Content.h). Natively every build reads it. The page reads its
// content compiled (BinaryJson) and leaves this parser out of its download;
// a program built for the browser that reads JSON text from disk all the
// same (the unit tests and the frame timer under node) calls allow() first.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace lw {

class JsonText {
public:
    // On failure, *error says "file: malformed JSON at line L, column C: what",
    // or that the text nests deeper than maxJsonDepth.
    static std::optional<nlohmann::json> parse(std::string_view text, const std::string& file, std::string* error);
    // Lets parseJson read text in a build whose content comes compiled.
    static void allow();
    static bool allowed();

    // The value as dump() writes it (compact, numbers back exactly), for
    // messages and reports: without the library's writer, whose escapes need
    // snprintf (the page links no printf), and without stopping the program
    // on a string that is not UTF-8 (its bytes are written as they are).
    static std::string write(const nlohmann::json& value);
    // A number as dump() writes it: the fewest digits that read back to it
    // ("0.5", "200.0", "1e+20"); plain() drops a whole number's ".0" ("200"),
    // as a bound or a value in a message reads best.
    static std::string number(double value);
    static std::string number(float value);
    static std::string plain(double value);
    static std::string plain(float value);
};

} // namespace lw
