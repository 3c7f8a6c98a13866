#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/store/base64.h"
#include "game/race/ghost_lap.h"

namespace {

using game::GhostLap;

void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& b, std::int16_t v) {
    b.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v)));
    b.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
}

/// A format-1 lap written byte by byte, as the first build that kept ghosts wrote it: vehicle 2,
/// 10 Hz, 0.1 s, two poses (at the origin facing +Z, then 3 m on facing +X).
std::vector<std::uint8_t> formatOneRecord() {
    std::vector<std::uint8_t> b{'S', 'W', 'G', 'L', 1, 2, 10, 0};
    put32(b, 0x3DCCCCCD);  // 0.1f
    put32(b, 2);
    for (float f : {0.0f, 0.0f, 0.0f})
        put32(b, std::bit_cast<std::uint32_t>(f));
    for (std::int16_t q : {0, 0, 0, 32767})
        put16(b, q);
    for (float f : {0.0f, 0.0f, 3.0f})
        put32(b, std::bit_cast<std::uint32_t>(f));
    for (std::int16_t q : {0, 23170, 0, 23170})  // a quarter turn about +Y
        put16(b, q);
    return b;
}

TEST(GhostLap, ALapSavedInFormatOneStillPlays) {
    std::string problem;
    const auto lap = GhostLap::decode(sw::base64::encode(formatOneRecord()), problem);
    ASSERT_TRUE(lap) << problem;
    EXPECT_EQ(lap->vehicle, 2);
    EXPECT_EQ(lap->rate, 10);
    EXPECT_FLOAT_EQ(lap->lapTime, 0.1f);
    ASSERT_EQ(lap->poses.size(), 2u);
    // Half-way between the poses: half-way along and an eighth of a turn.
    const GhostLap::Pose mid = lap->poseAt(0.05f);
    EXPECT_NEAR(mid.position.z, 1.5f, 1e-5f);
    const glm::vec3 forward = mid.rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-3f);
    // Before the start and past the end it stands at the first and the last pose.
    EXPECT_EQ(lap->poseAt(-1.0f).position, glm::vec3(0.0f));
    EXPECT_EQ(lap->poseAt(9.0f).position, glm::vec3(0.0f, 0.0f, 3.0f));
}

TEST(GhostLap, EncodeAndDecodeKeepThePosesWithinTheirPrecision) {
    std::vector<std::pair<float, GhostLap::Pose>> taken;
    // A car going round a 50 m circle at 20 m/s, sampled at uneven frame times.
    float t = 0.0f;
    for (int i = 0; t < 12.0f; ++i) {
        const float a = t * 20.0f / 50.0f;
        taken.push_back({t,
                         {{50.0f * std::sin(a), 0.2f, 50.0f * std::cos(a)},
                          glm::angleAxis(a + 1.5708f, glm::vec3(0, 1, 0))}});
        t += i % 3 == 0 ? 1.0f / 30 : 1.0f / 60;
    }
    const auto lap = GhostLap::fromSamples(taken, 11.95f, 1);
    ASSERT_TRUE(lap);
    EXPECT_EQ(lap->poses.size(), 120u);  // 0 … 11.9 s at 10 Hz
    std::string problem;
    const auto back = GhostLap::decode(lap->encode(), problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(back->vehicle, 1);
    EXPECT_FLOAT_EQ(back->lapTime, 11.95f);
    for (float at : {0.0f, 3.33f, 7.5f, 11.9f}) {
        SCOPED_TRACE(at);
        const float a = at * 20.0f / 50.0f;
        const GhostLap::Pose p = back->poseAt(at);
        // Chords of the circle sag a few centimetres between poses a tenth of a second apart.
        EXPECT_NEAR(glm::distance(p.position, glm::vec3(50.0f * std::sin(a), 0.2f, 50.0f * std::cos(a))),
                    0.0f, 0.05f);
        EXPECT_GT(std::abs(glm::dot(p.rotation, glm::angleAxis(a + 1.5708f, glm::vec3(0, 1, 0)))), 0.9999f);
    }
    // Compact: 20 bytes a pose before Base64.
    EXPECT_LT(lap->encode().size(), 120u * 20u * 4u / 3u + 40u);
}

TEST(GhostLap, TextThatIsNoLapIsRefusedWithAReason) {
    auto record = formatOneRecord();
    auto newer = record;
    newer[4] = 2;
    const std::vector<std::uint8_t> shortened(record.begin(), record.end() - 1);
    auto badCount = record;
    badCount[12] = 3;
    auto badMagic = record;
    badMagic[0] = 'X';
    auto zeroRate = record;
    zeroRate[6] = 0;
    const std::vector<std::pair<std::string, std::string>> cases{
        {"not base64 at all!", "Base64"},
        {sw::base64::encode(badMagic), "not a ghost lap"},
        {sw::base64::encode(newer), "newer"},
        {sw::base64::encode(shortened), "damaged"},
        {sw::base64::encode(badCount), "damaged"},
        {sw::base64::encode(zeroRate), "damaged"},
        {"", "not a ghost lap"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        std::string problem;
        EXPECT_FALSE(GhostLap::decode(text, problem));
        EXPECT_NE(problem.find(reason), std::string::npos) << problem;
    }
}

}  // namespace
