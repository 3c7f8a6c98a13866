#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <string_view>

namespace sw {
class Store;
}

// A colour is kept under one key as the Base64 text of a 17-byte record: a 0 marker (an array of
// floats), then red, green, blue and alpha as little-endian IEEE 754 singles.
namespace game {

// The text a colour is stored as; always 24 characters.
[[nodiscard]] std::string encodeColor(const glm::vec4& color);

// Writes the colour under the key. The store takes every write, so this reports yes.
bool storeColor(sw::Store& store, std::string_view key, const glm::vec4& color);

// The colour under the key, or (0, 0, 0, 0) when it is missing or unusable (a component that is NaN
// or infinite included); callers take an all-zero
// result as "no colour stored" and use their default. A wrongly sized or wrongly marked record logs one
// error line; text that is not Base64 reads as missing and logs nothing.
[[nodiscard]] glm::vec4 readColor(const sw::Store& store, std::string_view key);

}  // namespace game
