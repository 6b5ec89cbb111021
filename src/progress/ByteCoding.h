#pragma once
// Small byte codings for data that leaves the game as text: the stored ghost
// and the challenge link. Every reader is strict and canonical, so a text it
// accepts is exactly the text the writer makes from what was read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ByteCoding {
public:
    // CRC-32 (the IEEE polynomial, as zip and PNG use it).
    static uint32_t crc32(std::span<const uint8_t> bytes);

    // Base64url without padding (RFC 4648 section 5). Decoding refuses padding,
    // any other character, a length that no encoding has and left-over bits
    // that are not zero.
    static std::string toBase64Url(std::span<const uint8_t> bytes);
    static std::optional<std::vector<uint8_t>> fromBase64Url(std::string_view text);

    // LEB128 varints of up to 64 bits; zigzag maps signed values onto them so
    // small magnitudes of either sign take one byte.
    static void putVarint(std::vector<uint8_t>& out, uint64_t v);
    static void putU32(std::vector<uint8_t>& out, uint32_t v); // little-endian, 4 bytes
    static constexpr uint64_t zigzag(int64_t v) { return (uint64_t(v) << 1) ^ uint64_t(v >> 63); }
    static constexpr int64_t unzigzag(uint64_t u) { return int64_t(u >> 1) ^ -int64_t(u & 1); }

    // Reads from a byte span; every read fails (and stays failed) past the end
    // or on a non-minimal varint.
    class Reader {
    public:
        explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
        std::optional<uint64_t> varint();
        std::optional<uint8_t> byte();
        std::optional<uint32_t> u32();
        size_t remaining() const { return failed_ ? 0 : bytes_.size() - pos_; }
        bool failed() const { return failed_; }

    private:
        std::span<const uint8_t> bytes_;
        size_t pos_ = 0;
        bool failed_ = false;
    };
};
