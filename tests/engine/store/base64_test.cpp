#include "engine/store/base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sw::base64 {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64, KnownVectorsEncodeAndDecode) {
    const std::pair<std::string_view, std::string_view> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, text] : vectors) {
        SCOPED_TRACE(std::string(plain));
        EXPECT_EQ(encode(bytesOf(plain)), text);
        const auto decoded = decode(text);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, bytesOf(plain));
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<std::uint8_t>(255 - i));
    }
    // Three lengths, so each padding case carries every value somewhere.
    for (std::size_t drop = 0; drop < 3; ++drop) {
        const std::vector<std::uint8_t> bytes(all.begin(), all.end() - static_cast<std::ptrdiff_t>(drop));
        const auto decoded = decode(encode(bytes));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, bytes);
    }
}

TEST(Base64, MalformedTextIsRejected) {
    const std::string_view bad[] = {
        "Zg=",       // length not a multiple of 4
        "Zm9vY",     // same
        "Z===",      // three padding characters
        "====",      // nothing but padding
        "Zg=a",      // padding inside the text
        "Zm=vYmFy",  // padding in an early group
        "Zm9-",      // URL-safe alphabet is not this one
        "Zm9v\n",    // no line breaks
        "Zm 9",      // no spaces
        "Zm9\xC3",   // a byte outside ASCII
    };
    for (std::string_view text : bad) {
        SCOPED_TRACE(std::string(text));
        EXPECT_FALSE(decode(text).has_value());
    }
}

}  // namespace
}  // namespace sw::base64
