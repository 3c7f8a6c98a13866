#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sw::base64 {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).

[[nodiscard]] std::string encode(std::span<const std::uint8_t> bytes);

// Strict decoding: the length must be a multiple of 4, only the standard alphabet is accepted and
// "=" may only end the text (at most two of them). Anything else is nullopt. Bits left over in the last
// group are ignored, as RFC 4648 permits.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

}  // namespace sw::base64
