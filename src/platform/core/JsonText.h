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
};

} // namespace lw
