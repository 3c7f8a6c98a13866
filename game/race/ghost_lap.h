#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace game {

// A lap as its ghost drives it: the car's pose at a fixed rate of the race clock, from the start
// (clock 0) to the finish. It is kept in the saved state as one string, the Base64 text of a
// little-endian record:
//
//   "SWGL" | format u8 | vehicle u8 | rate Hz u16 | lap time f32 | count u32 | count × pose
//
// A pose is x, y, z as f32 (metres) and the rotation as four i16 (quaternion x, y, z, w × 32767):
// 20 bytes, so a minute at 10 Hz is about 16 kB of text. Every format a build has written stays
// readable: a newer build adds a format number and keeps decoding the older ones.
class GhostLap {
  public:
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    static constexpr std::uint8_t kFormat = 1;       ///< what encode() writes
    static constexpr std::uint16_t kRate = 10;       ///< poses per second of race clock written
    static constexpr std::size_t kMaxPoses = 36000;  ///< an hour at 10 Hz; longer text is refused

    float lapTime = 0.0f;        ///< s, the lap's time on the race clock
    int vehicle = 0;             ///< vehicle index the lap was driven with
    std::uint16_t rate = kRate;  ///< poses per second
    std::vector<Pose> poses;     ///< poses[i] at clock i / rate

    /// The pose at `clock` seconds: between two poses, blended; before the start or after the
    /// last pose, the first or the last one. Needs at least one pose.
    [[nodiscard]] Pose poseAt(float clock) const;

    /// Resamples (clock, pose) pairs taken at any times, in increasing clock order, to the
    /// fixed rate from 0 up to `lapTime`. Nothing when there are no pairs.
    static std::optional<GhostLap> fromSamples(const std::vector<std::pair<float, Pose>>& samples,
                                               float lapTime, int vehicle);

    [[nodiscard]] std::string encode() const;
    /// The lap in `text`; nothing (and the reason in `problem`) when the text is not one.
    static std::optional<GhostLap> decode(std::string_view text, std::string& problem);
};

}  // namespace game
