// A banked bend as the track builder makes it, driven by a car on the autopilot: against the
// same oval lying flat, the car carries more speed round it, slides less and keeps its four wheels
// on the road without bouncing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

#include <glm/geometric.hpp>

#include "content/tracks/track_builder.h"
#include "engine/core/scene.h"
#include "game/race/ai_path.h"
#include "support/test_world.h"
#include "vehicle/vehicle_builder.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/vehicle_presets.h"

namespace content {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kStraight = 150.0f;  ///< m
constexpr float kRadius = 55.0f;     ///< m: a fast bend, taken on grip
constexpr float kWidth = 12.0f;      ///< m
constexpr float kBankRamp = 60.0f;   ///< m over which the bank eases in and out, as the track tool eases it
constexpr float kLiftRamp = 100.0f;  ///< m over which the road rises to hold the bank
constexpr float kFrame = 1.0f / 60.0f;

// Two straights along Z joined by two half circles turning right, the bends leaning `bank`
// degrees into themselves. The road is lifted as the track tool lifts it, so that the low edge
// of its run-off stays on the ground.
TrackData oval(float bank) {
    TrackData t;
    t.name = "Banked Oval";
    t.roadWidth = kWidth;
    const float lift = (kWidth * 0.5f + 3.0f + 0.8f) * std::tan(glm::radians(bank));
    // `fromBend`: metres along the straight to the nearer bend.
    auto add = [&](glm::vec3 at, float fromBend) {
        auto ease = [&](float ramp) {
            return fromBend >= ramp ? 0.0f : 0.5f + 0.5f * std::cos(kPi * fromBend / ramp);
        };
        TrackData::Node n;
        n.position = at + glm::vec3(0.0f, lift * ease(kLiftRamp), 0.0f);
        n.bank = bank * ease(kBankRamp);
        t.nodes.push_back(n);
    };
    const int straightNodes = 15, bendNodes = 18;
    for (int side = 0; side < 2; ++side) {
        const float dir = side == 0 ? 1.0f : -1.0f;
        for (int i = 0; i < straightNodes; ++i) {
            const float share = static_cast<float>(i) / static_cast<float>(straightNodes);
            const float z = side == 0 ? kStraight * share : kStraight * (1.0f - share);
            add({side == 0 ? 0.0f : 2.0f * kRadius, 0.0f, z}, std::min(z, kStraight - z));
        }
        for (int i = 0; i < bendNodes; ++i) {
            const float a = kPi * static_cast<float>(i) / static_cast<float>(bendNodes);
            const float z = (side == 0 ? kStraight : 0.0f) + dir * kRadius * std::sin(a);
            add({kRadius - dir * kRadius * std::cos(a), 0.0f, z}, 0.0f);
        }
    }
    const int n = static_cast<int>(t.nodes.size());
    for (int i = 0; i < n; ++i) {
        t.nodes[static_cast<std::size_t>(i)].next = (i + 1) % n;
        t.nodes[static_cast<std::size_t>(i)].previous = (i + n - 1) % n;
    }
    return t;
}

struct Drive {
    float slowestInBend = 1e9f;  ///< km/h
    float meanInBend = 0.0f;     ///< km/h
    float worstSlip = 0.0f;      ///< degrees of body slip in the bends
    float worstBounce = 0.0f;    ///< m/s: the fastest a wheel's spring moves, anywhere
    int liftedWheelSteps = 0;    ///< wheels off the road, summed over the frames
    float farthestOff = 0.0f;    ///< m from the centre line, seen from above
};

// 50 s on the autopilot; the figures from 20 s on, when the car comes into each bend at the speed
// it chose itself.
Drive drive(const TrackData& track) {
    test::TestWorld world(kFrame);
    sw::VehicleController* car = nullptr;
    BuiltTrack built;
    world.load([&](sw::Scene& s) {
        built = buildTrack(s, track);
        sw::SceneObject* root = s.create("Car");
        root->transform().setPosition(built.startPoint->transform().position());
        root->transform().setRotation(built.startPoint->transform().rotation());
        car = sw::buildVehicle(*root, sw::presets::coupe());
    });
    EXPECT_TRUE(car->enableAutopilot(game::autopilotPath(built.firstNode)));
    const std::vector<glm::vec3> line = smoothCentreLine(track, 8);
    Drive d;
    int bendFrames = 0;
    std::array<float, sw::VehicleSimulation::kWheels> spring{};
    for (int frame = 0; frame < static_cast<int>(50.0f / kFrame); ++frame) {
        world.frames(1);
        const glm::vec3 p = car->body()->position();
        const RoadPoint road = nearestRoadPoint(line, true, p);
        d.farthestOff = std::max(
            d.farthestOff, glm::distance(glm::vec2(p.x, p.z), glm::vec2(road.position.x, road.position.z)));
        const float t = static_cast<float>(frame) * kFrame;
        for (int w = 0; w < sw::VehicleSimulation::kWheels; ++w) {
            const float c = car->wheel(w).compression;
            float& last = spring[static_cast<std::size_t>(w)];
            if (t > 20.0f) {
                d.worstBounce = std::max(d.worstBounce, std::abs(c - last) / kFrame);
                d.liftedWheelSteps += car->wheel(w).grounded ? 0 : 1;
            }
            last = c;
        }
        const bool inBend = p.z > kStraight + 10.0f || p.z < -10.0f;
        if (t <= 20.0f || !inBend)
            continue;
        ++bendFrames;
        const float speed = car->speedKmh();
        d.slowestInBend = std::min(d.slowestInBend, speed);
        d.meanInBend += speed;
        const glm::vec3 v = car->body()->velocity();
        const glm::quat q = car->body()->rotation();
        const float slip =
            std::atan2(glm::dot(v, q * glm::vec3(1, 0, 0)), glm::dot(v, q * glm::vec3(0, 0, 1)));
        d.worstSlip = std::max(d.worstSlip, std::abs(glm::degrees(slip)));
    }
    d.meanInBend /= static_cast<float>(std::max(bendFrames, 1));
    EXPECT_GT(bendFrames, 200) << "the car came round the bends";
    return d;
}

void print(const char* what, const Drive& d) {
    std::printf(
        "%s: in the bends slowest %.1f km/h, mean %.1f km/h, slip up to %.1f deg; springs up to "
        "%.2f m/s, wheels off the road %d, %.1f m off the centre line at most\n",
        what, d.slowestInBend, d.meanInBend, d.worstSlip, d.worstBounce, d.liftedWheelSteps, d.farthestOff);
}

TEST(BankedBend, CarriesMoreSpeedWithLessSlipAndAllFourWheelsDown) {
    const Drive flat = drive(oval(0.0f));
    const Drive banked = drive(oval(12.0f));
    print("flat", flat);
    print("banked 12 degrees", banked);
    EXPECT_GT(banked.meanInBend, flat.meanInBend * 1.05f) << "the bank carries part of the turn";
    EXPECT_GT(banked.slowestInBend, flat.slowestInBend);
    EXPECT_LT(banked.worstSlip, flat.worstSlip) << "the tyres work less hard";
    EXPECT_EQ(banked.liftedWheelSteps, 0) << "no wheel leaves the road where the bank or the lift eases in";
    // A wheel hopping over a ridge moves its spring at 2 … 3 m/s; driving on it, under 1.
    EXPECT_LT(banked.worstBounce, 1.0f) << "no bouncing";
    EXPECT_LT(banked.farthestOff, kWidth * 0.5f) << "on the road";
}

}  // namespace
}  // namespace content
