#pragma once
// The content's compiled form: the same JSON tree as the editable text, written
// at build time so that the page reads its content without a JSON text parser
// (nor strtod for the numbers). Exact both ways: every value, every number's
// kind (negative, unsigned, floating) and bits come back as the text parser
// made them, so a scene read from either form loads to the same world.
//
//   "\0LWJ" 0x01                  magic (a NUL first: never the start of JSON text)
//   one value:
//     0 null   1 false   2 true
//     3 unsigned integer (varint)   4 signed integer (zigzag varint)
//     5 decimal: varint (digits << 1 | sign), zigzag varint power of ten; the
//       digits at most 2^53 and the power within -22..22, so that the value is
//       one rounding away (Decimal::compose), exactly the double it was
//     6 double (8 bytes IEEE, little endian): any other number
//     7 string (varint length, then its bytes: well-formed UTF-8)
//     8 array (varint count, then the items)
//     9 object (varint count, then per member: its key as a string is, its value)
//   and nothing after it.
//
// Varints are unsigned LEB128 (7 bits a byte, low bits first), at most 10 bytes.
// Objects and arrays nest at most maxJsonDepth levels, as in the text.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace lw {

class BinaryJson {
public:
    // Whether bytes start as the compiled form does.
    static bool isEncoded(std::string_view bytes);
    // The compiled form of value; false and *error when it holds what JSON
    // text cannot (binary data) or nests deeper than maxJsonDepth.
    static bool encode(const nlohmann::json& value, std::string* out, std::string* error);
    // The tree back; on bytes that are cut short, hold an unknown tag, a count
    // or a length past the end, a string that is not UTF-8, nest too deep or go on after the value: nothing,
    // and *error says "file: compiled JSON: what, at byte N".
    static std::optional<nlohmann::json> decode(std::string_view bytes, const std::string& file, std::string* error);
};

} // namespace lw
