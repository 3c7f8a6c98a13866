/*
 * Packs a colour into Base64 text for the preference store and unpacks it again. The same byte
 * layout serves both directions, so putFloat and getFloat must change together. Reading checks the
 * size, then the marker, then each component, and gives up with zeros at the first failure.
 */
#include "game/state/color_prefs.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/store/base64.h"
#include "engine/store/store.h"

namespace game {
namespace {

constexpr std::uint8_t kFloatArrayMarker = 0;
// One marker byte plus four components of four bytes: 1 + 4 × 4.
constexpr std::size_t kColorRecordSize = 17;

// Shifting the bits out fixes the byte order on every host, big-endian included.
void putFloat(std::uint8_t* out, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

float getFloat(const std::uint8_t* in) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits |= std::uint32_t{in[i]} << (8 * i);
    }
    return std::bit_cast<float>(bits);
}

}  // namespace

std::string encodeColor(const glm::vec4& color) {
    std::array<std::uint8_t, kColorRecordSize> record{};
    record[0] = kFloatArrayMarker;
    for (int i = 0; i < 4; ++i) {
        putFloat(&record[1 + 4 * static_cast<std::size_t>(i)], color[i]);
    }
    return sw::base64::encode(record);
}

bool storeColor(sw::Store& store, std::string_view key, const glm::vec4& color) {
    store.writeString(key, encodeColor(color));
    return true;
}

glm::vec4 readColor(const sw::Store& store, std::string_view key) {
    const glm::vec4 none(0.0f);
    if (!store.has(key)) {
        return none;
    }
    const auto record = sw::base64::decode(store.readString(key));
    if (!record) {
        return none;
    }
    const std::size_t n = record->size();
    // The marker must be followed by whole floats: 17 bytes leave 16 and pass, 16 leave 15 and
    // fail. Testing for an empty record first keeps n - 1 from wrapping round.
    if (n == 0 || (n - 1) % 4 != 0) {
        sw::log::error("Corrupt preference file for " + std::string(key));
        return none;
    }
    if ((*record)[0] != kFloatArrayMarker) {
        sw::log::error(std::string(key) + " is not a " + "Float" + " array");
        return none;
    }
    const std::size_t floats = (n - 1) / 4;
    // A shorter array, such as 13 bytes with three floats, is refused without a log line; a longer
    // one passes and its first four floats are used.
    if (floats < 4) {
        return none;
    }
    glm::vec4 color;
    for (int i = 0; i < 4; ++i) {
        color[i] = getFloat(&(*record)[1 + 4 * static_cast<std::size_t>(i)]);
        // A NaN would draw black and spread through the lighting: the caller's default is better.
        if (!std::isfinite(color[i])) {
            return none;
        }
    }
    return color;
}

}  // namespace game
