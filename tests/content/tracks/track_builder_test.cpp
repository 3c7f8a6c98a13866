#include "content/tracks/track_builder.h"

#include <gtest/gtest.h>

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

TEST(TrackBuilder, TheCarStartsOnTheRoadFacingAlongIt) {
    const int tracks = forEachTrack([](const TrackData& track) {
        test::TestWorld world;
        BuiltTrack built;
        world.load([&](sw::Scene& s) { built = buildTrack(s, track); });
        ASSERT_NE(built.startPoint, nullptr);
        const glm::vec3 at = built.startPoint->transform().position();
        const glm::vec3 facing = built.startPoint->transform().rotation() * glm::vec3(0, 0, 1);

        // The road's own direction where the car stands: along the smoothed line, a few metres
        // either side of the start.
        const std::vector<glm::vec3> line = smoothCentreLine(track, kPerSegment * 4);
        const RoadPoint road = nearestRoadPoint(line, track.closed, at);
        EXPECT_LT(glm::distance(glm::vec2(road.position.x, road.position.z), glm::vec2(at.x, at.z)), 0.3f)
            << "on the centre line";
        const float off = glm::degrees(std::acos(std::clamp(glm::dot(facing, road.direction), -1.0f, 1.0f)));
        EXPECT_LT(off, 1.0f) << "facing along the road, not at a wall";
        EXPECT_NEAR(facing.y, 0.0f, 1e-4f);
    });
    EXPECT_GE(tracks, 1);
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
