/*
 * Turns byte buffers into URL-safe text and back, and packs integers into those buffers with a
 * checksum to guard them. The put functions append to a vector the caller owns, so a record is
 * built by successive calls, closed with its crc32 and then passed to toBase64Url. Reading goes
 * the other way: fromBase64Url yields the bytes and a Reader walks them in the order they were
 * written. The Reader's position and failure flag are shared by its read methods, so one failed
 * read makes the later ones fail too.
 */
#include "progress/ByteCoding.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 256> crcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // The polynomial is in bit-reversed form, so bits leave at the low end and the shift goes
        // right; crc32 must shift the same way.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr std::array<uint32_t, 256> table = crcTable();

// The order must match the values sextet returns, or the encoder and the decoder disagree.
constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

} // namespace

uint32_t ByteCoding::crc32(std::span<const uint8_t> bytes) {
    // Starting from all ones makes leading zero bytes count; from zero they would leave the state
    // at zero.
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string ByteCoding::toBase64Url(std::span<const uint8_t> bytes) {
    std::string out;
    // This is 4n/3 rounded up, the exact unpadded length: 1 byte gives 2 characters, 2 give 3, 3
    // give 4.
    out.reserve((bytes.size() * 4 + 2) / 3);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest == 1) {
        const uint32_t v = uint32_t(bytes[i]) << 16;
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
    } else if (rest == 2) {
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8;
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
    }
    return out;
}

std::optional<std::vector<uint8_t>> ByteCoding::fromBase64Url(std::string_view text) {
    // 4n + 1 characters carry 6 bits past a whole byte: no encoding ends so.
    if (text.size() % 4 == 1) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const int s = sextet(c);
        if (s < 0) return std::nullopt;
        acc = (acc << 6) | uint32_t(s);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(acc >> bits));
            // Drops the bits just written out, so acc holds only the 0, 2 or 4 still pending and
            // the final zero test sees nothing else.
            acc &= (1u << bits) - 1;
        }
    }
    // The unused low bits of the last character must be zero, so that one
    // byte string has exactly one text.
    if (acc != 0) return std::nullopt;
    return out;
}

void ByteCoding::putVarint(std::vector<uint8_t>& out, uint64_t v) {
    while (v >= 0x80) {
        // The cast keeps the low seven bits under the continuation flag, lowest group first: 300
        // becomes 0xAC, then 0x02.
        out.push_back(uint8_t(v | 0x80));
        v >>= 7;
    }
    out.push_back(uint8_t(v));
}

void ByteCoding::putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

std::optional<uint64_t> ByteCoding::Reader::varint() {
    uint64_t v = 0;
    for (int shift = 0; !failed_ && pos_ < bytes_.size() && shift < 64; shift += 7) {
        const uint8_t b = bytes_[pos_++];
        // The tenth byte may only hold the top bit of a 64-bit value.
        if (shift == 63 && b > 1) break;
        v |= uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80)) {
            // A last byte of zero after others is a longer spelling of a shorter varint.
            if (b == 0 && shift > 0) break;
            return v;
        }
    }
    // Running out of bytes, an oversized tenth byte and a padded ending all land here, and the
    // flag stops further reads.
    failed_ = true;
    return std::nullopt;
}

std::optional<uint8_t> ByteCoding::Reader::byte() {
    if (failed_ || pos_ >= bytes_.size()) {
        failed_ = true;
        return std::nullopt;
    }
    return bytes_[pos_++];
}

std::optional<uint32_t> ByteCoding::Reader::u32() {
    // pos_ never passes the size, so the subtraction cannot wrap, whereas pos_ + 4 would need its
    // own care.
    if (failed_ || bytes_.size() - pos_ < 4) {
        failed_ = true;
        return std::nullopt;
    }
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(bytes_[pos_++]) << (8 * i);
    return v;
}
