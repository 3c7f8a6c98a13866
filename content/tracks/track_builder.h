#pragma once

#include "content/tracks/track_data.h"

namespace sw {
class Scene;
class SceneObject;
}  // namespace sw

namespace content {

/// Layer of the track's barriers: the chase camera's line of sight stops at them.
constexpr int kBarrierLayer = 9;

// What a built track gives the scene's set-up.
struct BuiltTrack {
    sw::SceneObject* path = nullptr;        ///< parent of the nodes "1", "2", …
    sw::SceneObject* firstNode = nullptr;   ///< node "1"
    sw::SceneObject* startPoint = nullptr;  ///< where the player's vehicle is created
    sw::SceneObject* finish = nullptr;      ///< the trigger tagged "Finish"
};

/// Makes the track's objects: the node chain (named, linked and facing the road), the ground, the
/// road surface with its collider, kerbs, barriers, the start point and the finish trigger.
BuiltTrack buildTrack(sw::Scene& scene, const TrackData& track);

/// A point of the road's centre line and the flat direction of travel there.
struct RoadPoint {
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    std::size_t segment = 0;  ///< the line's piece it lies on, from point `segment` to the next
};

/// The point of a centre line nearest to `near`, seen from above.
RoadPoint nearestRoadPoint(const std::vector<glm::vec3>& line, bool closed, const glm::vec3& near);

/// The point of the centre line `distance` metres on along it from `from` (seen from above); an
/// open line's end if it ends before.
glm::vec3 pointAlong(const std::vector<glm::vec3>& line, bool closed, const RoadPoint& from, float distance);

/// The road's centre line, smoothed between the nodes (what the surface and barriers follow).
std::vector<glm::vec3> smoothCentreLine(const TrackData& track, int perSegment);

/// The road's bank at each point of that line (radians, + the right edge lower), eased from one
/// node's to the next.
std::vector<float> smoothBanks(const TrackData& track, int perSegment);

/// How far above its centre line a road banked by `bank` radians lies `across` metres right of
/// it, seen from above.
float bankRise(float bank, float across);

/// Strips across a road surface of that width with these banks: one where it lies flat, about
/// two metres wide ones where it leans (a twisting road folds along wide quads' diagonals).
int surfaceColumns(const std::vector<float>& banks, float width);

}  // namespace content
