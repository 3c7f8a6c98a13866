/*
 * Turns unevenly timed poses of a driven lap into evenly spaced ones, gives back the pose for a
 * clock time, and converts the lap to and from Base64 text. The fixed spacing lets playback find
 * its two neighbouring poses by arithmetic instead of a search. Writing appends the fields one
 * after another while reading takes them from fixed offsets, so a change to the record's layout
 * has to be made on both sides, under a new format number.
 */
#include "game/race/ghost_lap.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <glm/common.hpp>

#include "engine/store/base64.h"

namespace game {
namespace {

constexpr char kMagic[4] = {'S', 'W', 'G', 'L'};
// The header adds up to 16 bytes, which is where the first pose begins; each pose takes 20.
constexpr std::size_t kHeader = 4 + 1 + 1 + 2 + 4 + 4;
constexpr std::size_t kPoseBytes = 3 * 4 + 4 * 2;

// Little-endian on every host.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putF32(std::vector<std::uint8_t>& out, float v) {
    putU32(out, std::bit_cast<std::uint32_t>(v));
}
std::uint32_t getU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t getU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
float getF32(const std::uint8_t* p) {
    return std::bit_cast<float>(getU32(p));
}

// The clamp keeps the product within ±32767, so it fits 16 bits; 0.5 gives 16383.5, which rounds
// to 16384.
std::int16_t quantise(float v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// Positions blend in a straight line; slerp turns along the shorter arc, even when the two
// quaternions have opposite signs for nearly the same rotation.
GhostLap::Pose blend(const GhostLap::Pose& a, const GhostLap::Pose& b, float t) {
    return {glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t)};
}

}  // namespace

GhostLap::Pose GhostLap::poseAt(float clock) const {
    if (poses.empty())
        return {};
    // A negative or non-finite clock counts as 0. At 10 Hz, clock 1.25 gives 12.5: poses 12 and
    // 13, blended half and half.
    const float at = std::isfinite(clock) ? std::max(0.0f, clock) * static_cast<float>(rate) : 0.0f;
    const auto i = static_cast<std::size_t>(at);
    // Stops before poses[i + 1] would run past the end; a lap of one pose always lands here.
    if (i + 1 >= poses.size())
        return poses.back();
    return blend(poses[i], poses[i + 1], at - static_cast<float>(i));
}

std::optional<GhostLap> GhostLap::fromSamples(const std::vector<std::pair<float, Pose>>& samples,
                                              float lapTime, int vehicle) {
    if (samples.empty() || !std::isfinite(lapTime) || lapTime < 0.0f)
        return std::nullopt;
    GhostLap lap;
    lap.lapTime = lapTime;
    lap.vehicle = vehicle;
    // The 1 is for the pose at clock 0. A lap of 62.34 s gives 623 + 1 = 624 poses, the last at
    // 62.3 s; the remaining 0.04 s is not stored, and poseAt holds the last pose through it.
    const auto count = static_cast<std::size_t>(std::floor(lapTime * kRate)) + 1;
    if (count > kMaxPoses)
        return std::nullopt;
    // Both the clocks and the samples increase, so j only moves forward and one pass over the
    // samples serves the whole lap. Samples out of order would break this.
    std::size_t j = 0;  // samples[j] is the last one at or before the clock
    for (std::size_t i = 0; i < count; ++i) {
        const float clock = static_cast<float>(i) / kRate;
        while (j + 1 < samples.size() && samples[j + 1].first <= clock)
            ++j;
        const auto& [t0, p0] = samples[j];
        // Before the first sample or after the last there is nothing to blend with, so the nearest
        // sample's pose is held.
        if (j + 1 >= samples.size() || clock <= t0) {
            lap.poses.push_back(p0);
            continue;
        }
        const auto& [t1, p1] = samples[j + 1];
        // With samples at 0.48 s and 0.52 s, the pose at 0.5 s is 0.02 / 0.04 = 0.5 of the way
        // between them.
        lap.poses.push_back(blend(p0, p1, t1 > t0 ? (clock - t0) / (t1 - t0) : 0.0f));
    }
    return lap;
}

std::string GhostLap::encode() const {
    std::vector<std::uint8_t> out;
    out.reserve(kHeader + poses.size() * kPoseBytes);
    out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
    out.push_back(kFormat);
    // The record has one byte for the vehicle, so an index outside 0 to 255 is stored as the
    // nearer limit.
    out.push_back(static_cast<std::uint8_t>(std::clamp(vehicle, 0, 255)));
    putU16(out, rate);
    putF32(out, lapTime);
    putU32(out, static_cast<std::uint32_t>(poses.size()));
    for (const Pose& p : poses) {
        putF32(out, p.position.x);
        putF32(out, p.position.y);
        putF32(out, p.position.z);
        // A unit quaternion has each component within ±1, the range quantise can hold without
        // cutting it off.
        const glm::quat q = glm::normalize(p.rotation);
        for (float c : {q.x, q.y, q.z, q.w})
            putU16(out, static_cast<std::uint16_t>(quantise(c)));
    }
    return sw::base64::encode(out);
}

std::optional<GhostLap> GhostLap::decode(std::string_view text, std::string& problem) {
    const auto bytes = sw::base64::decode(text);
    if (!bytes) {
        problem = "not Base64 text";
        return std::nullopt;
    }
    const std::vector<std::uint8_t>& b = *bytes;
    // The size is tested first: the header reads below, up to b[15], rely on it.
    if (b.size() < kHeader || std::memcmp(b.data(), kMagic, 4) != 0) {
        problem = "not a ghost lap";
        return std::nullopt;
    }
    // Format 1 is the only one so far; a later format keeps this branch for laps saved before it.
    if (b[4] != 1) {
        problem = "ghost format " + std::to_string(b[4]) + " is newer than this build";
        return std::nullopt;
    }
    GhostLap lap;
    lap.vehicle = b[5];
    lap.rate = getU16(&b[6]);
    lap.lapTime = getF32(&b[8]);
    const std::uint32_t count = getU32(&b[12]);
    // The count is bounded before it sizes the reserve, and the byte count must match exactly, so
    // the pose loop stays inside b. For 624 poses that is 16 + 624 × 20 = 12496 bytes.
    if (lap.rate == 0 || !std::isfinite(lap.lapTime) || lap.lapTime < 0.0f || count == 0 ||
        count > kMaxPoses || b.size() != kHeader + static_cast<std::size_t>(count) * kPoseBytes) {
        problem = "a damaged ghost lap";
        return std::nullopt;
    }
    lap.poses.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &b[kHeader + i * kPoseBytes];
        Pose pose;
        pose.position = {getF32(p), getF32(p + 4), getF32(p + 8)};
        auto c = [&](int k) {
            return static_cast<float>(static_cast<std::int16_t>(getU16(p + 12 + 2 * k))) / 32767.0f;
        };
        // The record holds x, y, z, w, but this constructor takes w first.
        const glm::quat q(c(3), c(0), c(1), c(2));
        // A stored unit rotation comes back with a length close to 1; one near zero has no
        // direction to normalise.
        if (!std::isfinite(pose.position.x) || !std::isfinite(pose.position.y) ||
            !std::isfinite(pose.position.z) || glm::length(q) < 0.5f) {
            problem = "a damaged ghost lap";
            return std::nullopt;
        }
        // Rounding to 16 bits leaves the length slightly off 1, which this puts right.
        pose.rotation = glm::normalize(q);
        lap.poses.push_back(pose);
    }
    return lap;
}

}  // namespace game
