#include "content/tracks/track_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "support/test_world.h"

namespace content {
namespace {

constexpr int kPerSegment = 4;  // as the builder smooths the line

// Calls `check` with every track file the game ships; returns how many there were.
template <typename Check>
int forEachTrack(Check check) {
    int tracks = 0;
    for (const auto& entry : std::filesystem::directory_iterator(trackFolder())) {
        if (entry.path().filename().string().find(".track.json") == std::string::npos)
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::string error;
        const auto track = loadTrack(entry.path(), error);
        EXPECT_TRUE(track) << error;
        if (!track)
            continue;
        ++tracks;
        check(*track);
    }
    return tracks;
}

// A player who only holds the throttle from the start stays on the road down the straight: the
// car stands on the centre line and looks down it, not along the tail of the bend behind it
// (level 1's start, where the road's own direction at the car pointed it 6 degrees at the left
// wall, reached after 80 m), and never across the road where it stands. (Every start straight
// runs 60 m at least.)
TEST(TrackBuilder, TheCarStartsOnTheRoadLinedUpWithTheStraightAhead) {
    const int tracks = forEachTrack([](const TrackData& track) {
        test::TestWorld world;
        BuiltTrack built;
        world.load([&](sw::Scene& s) { built = buildTrack(s, track); });
        ASSERT_NE(built.startPoint, nullptr);
        const glm::vec3 at = built.startPoint->transform().position();
        const glm::vec3 facing = built.startPoint->transform().rotation() * glm::vec3(0, 0, 1);
        EXPECT_NEAR(facing.y, 0.0f, 1e-4f);

        const std::vector<glm::vec3> line = smoothCentreLine(track, kPerSegment * 4);
        const RoadPoint road = nearestRoadPoint(line, track.closed, at);
        EXPECT_LT(glm::distance(glm::vec2(road.position.x, road.position.z), glm::vec2(at.x, at.z)), 0.3f)
            << "on the centre line";
        const float across =
            glm::degrees(std::acos(std::clamp(glm::dot(facing, road.direction), -1.0f, 1.0f)));
        EXPECT_LT(across, 8.0f) << "along the road where it stands";
        float worst = 0.0f;
        for (float ahead = 0.0f; ahead <= 60.0f; ahead += 5.0f) {
            const RoadPoint p = nearestRoadPoint(line, track.closed, at + facing * ahead);
            worst =
                std::max(worst, glm::distance(glm::vec2(p.position.x, p.position.z),
                                              glm::vec2(at.x + facing.x * ahead, at.z + facing.z * ahead)));
        }
        EXPECT_LT(worst, 2.0f) << "metres off the centre line, driving straight on for 60 m";
    });
    EXPECT_GE(tracks, 13);
}

TEST(TrackBuilder, APointAlongTheLineWalksItsPiecesAndStopsAtAnOpenEnd) {
    const std::vector<glm::vec3> line{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
    const RoadPoint from{{0, 0, 4}, {0, 0, 1}, 0};
    struct Case {
        bool closed;
        float distance;
        glm::vec3 expected;
    };
    for (const Case& c :
         {Case{true, 0.0f, {0, 0, 4}}, Case{true, 6.0f, {0, 0, 10}}, Case{true, 11.0f, {5, 0, 10}},
          Case{true, 32.0f, {4, 0, 0}}, Case{true, 35.0f, {1, 0, 0}}, Case{false, 32.0f, {10, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.closed << " " << c.distance);
        const glm::vec3 p = pointAlong(line, c.closed, from, c.distance);
        EXPECT_LT(glm::distance(p, c.expected), 1e-4f);
    }
}

// The car is the only thing that throws a shadow: the renderer looks shadows up on the road
// under every caster's footprint, so a stray caster (the last, short stretch of a wall, the
// finish line's paint) makes the road across the view pay for shadows, and it would be the one
// stretch of wall on the lap with a shadow.
TEST(TrackBuilder, NothingOfATrackCastsAShadow) {
    const int tracks = forEachTrack([](const TrackData& track) {
        test::TestWorld world;
        sw::Scene& scene = world.load([&](sw::Scene& s) { buildTrack(s, track); });
        int drawn = 0;
        for (const sw::render::MeshRenderer* r : scene.behavioursOf<sw::render::MeshRenderer>()) {
            ++drawn;
            EXPECT_FALSE(r->castShadows) << r->object().name();
        }
        EXPECT_GT(drawn, 50);
    });
    EXPECT_GE(tracks, 13);
}

}  // namespace
}  // namespace content
