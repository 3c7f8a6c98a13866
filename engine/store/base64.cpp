/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time, through a
 * 24-bit group. Both directions rest on one alphabet string: encode() indexes it, and decode()
 * uses the inverse table built from it at compile time.
 */
#include "engine/store/base64.h"

#include <array>

namespace sw::base64 {
namespace {

// A character's position is its 6-bit value, so the order matters.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kInvalid = -1;

constexpr std::array<std::int8_t, 256> makeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(kInvalid);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

// Has an entry for each possible byte, so a lookup by unsigned char needs no range check.
constexpr std::array<std::int8_t, 256> kDecode = makeDecodeTable();

}  // namespace

std::string encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += kAlphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Absent bytes count as zero bits. The single byte 0x4D splits into 19 and 16, giving
        // "TQ==".
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) {
            group |= std::uint32_t{bytes[i + 1]} << 8;
        }
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

// Empty text yields an empty vector, not nullopt.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        // Non-empty text has at least four characters here, so size() - 2 is in range.
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    std::vector<std::uint8_t> bytes;
    // Eight characters with one "=" hold 8 / 4 * 3 - 1 = 5 bytes.
    bytes.reserve(text.size() / 4 * 3 - padding);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding counts as zero bits here; only the last group may carry it.
        const std::size_t digits = last ? 4 - padding : 4;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            std::uint32_t sextet = 0;
            if (k < digits) {
                const std::int8_t value = kDecode[static_cast<unsigned char>(text[i + k])];
                if (value == kInvalid) {
                    return std::nullopt;  // a stray '=' lands here as well
                }
                sextet = static_cast<std::uint32_t>(value);
            }
            group = (group << 6) | sextet;
        }
        // The casts keep the low 8 bits. Two digits yield one byte, three yield two and four yield
        // three.
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (digits >= 3) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        }
        if (digits == 4) {
            bytes.push_back(static_cast<std::uint8_t>(group));
        }
    }
    return bytes;
}

}  // namespace sw::base64
