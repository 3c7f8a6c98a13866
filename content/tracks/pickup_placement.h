#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "content/tracks/track_data.h"

namespace sw {
class Scene;
class SceneObject;
namespace ui {
class Text;
}
}  // namespace sw

namespace content {

struct PickupSpot {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};  ///< the road's direction of travel there
};

/// Where a track's ten money pickups stand: spread evenly along the road from the start to the end
/// of the lap, alternately left and right of the centre line but well inside the kerbs, a car's
/// height above the road. Works for any track that can be driven, so every track has them.
std::vector<PickupSpot> pickupSpots(const TrackData& track);

/// Builds "para1" … "para10" at those spots: a coin to see, a trigger volume and the pickup's
/// behaviour, which shows `notice` with `noticeText` after a pickup.
void placePickups(sw::Scene& scene, const TrackData& track, sw::SceneObject* notice,
                  sw::ui::Text* noticeText);

}  // namespace content
