/*
 * Checks how a colour is kept in the store as Base64 text of a small binary record, and what
 * reading gives when that text is unusable. The helpers build records by hand, so damaged ones can
 * be written straight into the store without going through storeColor. The reading tests look at
 * the returned colour and often at the log too, because some bad records must be reported and
 * others passed over silently.
 */
#include "game/state/color_prefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/base64.h"
#include "engine/store/store.h"

namespace game {
namespace {

// A record as the colour form lays it out: marker, then little-endian floats.
std::vector<std::uint8_t> record(std::uint8_t marker, const std::vector<float>& floats) {
    std::vector<std::uint8_t> bytes{marker};
    for (float f : floats) {
        const auto bits = std::bit_cast<std::uint32_t>(f);
        // The shifts put the low byte first whatever the machine's own byte order: 1.0f has the
        // bits 0x3F800000 and is pushed as 00, 00, 80, 3F.
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        }
    }
    return bytes;
}

std::string recordText(std::uint8_t marker, const std::vector<float>& floats) {
    return sw::base64::encode(record(marker, floats));
}

// The smoke colour's record cut to its first 16 bytes.
std::string truncatedText() {
    std::vector<std::uint8_t> bytes = record(0, {1.0f, 0.0f, 0.0f, 0.2f});
    // The whole record is 1 + 4 * 4 = 17 bytes, so this drops only the last byte of the fourth
    // float.
    bytes.resize(16);
    return sw::base64::encode(bytes);
}

TEST(ColorPrefs, WorkedExampleSmokeColour) {
    sw::Store store;
    EXPECT_TRUE(storeColor(store, "VehicleSmokeColor0", glm::vec4(1.0f, 0.0f, 0.0f, 0.2f)));
    EXPECT_EQ(store.getString("VehicleSmokeColor0"), "AAAAgD8AAAAAAAAAAM3MTD4=");

    // Reading starts from the literal text in a second store, so a change made alike to writer and
    // reader would still be noticed.
    sw::Store fromText;
    fromText.writeString("VehicleSmokeColor0", "AAAAgD8AAAAAAAAAAM3MTD4=");
    EXPECT_EQ(readColor(fromText, "VehicleSmokeColor0"), glm::vec4(1.0f, 0.0f, 0.0f, 0.2f));
}

TEST(ColorPrefs, ColoursRoundTripBitForBit) {
    // The values go beyond the usual 0 to 1: negative, close to the largest float, and so small
    // that it is subnormal. None may be clamped or flushed to zero on the way.
    const glm::vec4 colours[] = {
        {1.0f, 1.0f, 1.0f, 1.0f},         {0.8f, 0.8f, 0.8f, 0.2f},
        {1.1f, 0.0001f, 0.73f, 1.0f},  // a random rim colour may pass 1
        {-0.5f, 3.0e38f, 1.0e-45f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f},
    };
    sw::Store store;
    for (const glm::vec4& colour : colours) {
        storeColor(store, "VehicleWheelsColor1", colour);
        const std::string text = store.readString("VehicleWheelsColor1");
        // 17 bytes are five groups of three and two left over: six groups of four characters, the
        // last padded with one '='.
        EXPECT_EQ(text.size(), 24u);
        EXPECT_EQ(text.back(), '=');
        EXPECT_EQ(readColor(store, "VehicleWheelsColor1"), colour) << text;
    }
}

TEST(ColorPrefs, UnusableValuesReadAsNoColour) {
    struct Case {
        const char* what;
        std::string text;
        std::string logged;
    };
    // What is logged depends on the damage. 16 bytes leave 15 after the marker, which is no whole
    // number of floats, and count as corrupt; three floats make a well-formed record of 13 bytes
    // that is merely too short for a colour, and stay silent.
    const Case cases[] = {
        {"marker 7", recordText(7, {1.0f, 0.0f, 0.0f, 0.2f}), "error: K is not a Float array\n"},
        {"16 bytes", truncatedText(), "error: Corrupt preference file for K\n"},
        {"empty text, an empty record", "", "error: Corrupt preference file for K\n"},
        {"three floats", recordText(0, {1.0f, 0.5f, 0.25f}), ""},
        {"not Base64", "!!!!AAAAAAAAAAAAAAAAAAA=", ""},
        {"Base64 of the wrong length", "AAAAgD8AAAAAAAAAAM3MTD4", ""},
        {"Base64 with a line break", "AAAAgD8AAAAAAAAA\nAM3MTD4=", ""},
        // They would draw black: the caller's default is used instead.
        {"a NaN component", recordText(0, {1.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f}), ""},
        {"an infinite component", recordText(0, {1.0f, 0.0f, 0.0f, std::numeric_limits<float>::infinity()}),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sw::Store store;
        store.writeString("K", c.text);
        // Capturing starts after the write, so the text compared below comes from the read.
        sw::log::Capture capture;
        EXPECT_EQ(readColor(store, "K"), glm::vec4(0.0f));
        EXPECT_EQ(std::string(capture.text()), c.logged);
    }
}

TEST(ColorPrefs, EightFloatRecordReadsItsFirstFour) {
    sw::Store store;
    store.writeString("K", recordText(0, {0.1f, 0.2f, 0.3f, 0.4f, 5.0f, 6.0f, 7.0f, 8.0f}));
    sw::log::Capture capture;
    EXPECT_EQ(readColor(store, "K"), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(capture.text(), "");
}

// A key never written differs from one holding an empty text, which logs a corrupt record.
TEST(ColorPrefs, MissingKeyReadsAsNoColourSilently) {
    sw::Store store;
    sw::log::Capture capture;
    EXPECT_EQ(readColor(store, "VehicleSmokeColor3"), glm::vec4(0.0f));
    EXPECT_EQ(capture.text(), "");
}

TEST(ColorPrefs, KeyHoldingAnIntegerReadsAsAnEmptyRecord) {
    // The key is present, so its text (empty, as another kind reads) is decoded and found too short.
    sw::Store store;
    store.writeInt("K", 5);
    sw::log::Capture capture;
    EXPECT_EQ(readColor(store, "K"), glm::vec4(0.0f));
    EXPECT_EQ(capture.text(), "error: Corrupt preference file for K\n");
}

}  // namespace
}  // namespace game
