#include "content/tracks/pickup_placement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "content/tracks/track_builder.h"
#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "game/pickups/paraver.h"

namespace content {
namespace {

constexpr int kSubdivision = 4;         ///< centre-line points per node gap, as the road is built
constexpr float kSideShare = 0.12f;     ///< of the road's width, off the centre line
constexpr float kHeight = 1.0f;         ///< m above the road
constexpr float kTriggerSize = 3.6f;    ///< m, each side of the trigger cube
constexpr float kCoinRadius = 0.75f;    ///< m
constexpr int kIgnoreRaycastLayer = 2;  ///< cameras and wheels look through the pickups

}  // namespace

std::vector<PickupSpot> pickupSpots(const TrackData& track) {
    std::vector<glm::vec3> line = smoothCentreLine(track, kSubdivision);
    if (line.size() < 2)
        return {};
    const std::vector<float> banks = smoothBanks(track, kSubdivision);
    // Driving order from the start node: a loop comes round to it, an open road runs to its end.
    const std::size_t start =
        std::min(static_cast<std::size_t>(std::max(track.startNode, 0)) * kSubdivision, line.size() - 1);
    std::vector<glm::vec3> path;
    std::vector<float> pathBanks;
    if (track.closed) {
        for (std::size_t i = 0; i <= line.size(); ++i) {
            path.push_back(line[(start + i) % line.size()]);
            pathBanks.push_back(banks[(start + i) % line.size()]);
        }
    } else {
        path.assign(line.begin() + static_cast<std::ptrdiff_t>(start), line.end());
        pathBanks.assign(banks.begin() + static_cast<std::ptrdiff_t>(start), banks.end());
    }
    if (path.size() < 2)
        return {};
    std::vector<float> along(path.size(), 0.0f);
    for (std::size_t i = 1; i < path.size(); ++i)
        along[i] = along[i - 1] + glm::distance(path[i - 1], path[i]);
    const float total = along.back();

    std::vector<PickupSpot> spots;
    for (int k = 0; k < game::paraver::kPickups; ++k) {
        const float at = total * (static_cast<float>(k) + 0.5f) / static_cast<float>(game::paraver::kPickups);
        const auto upper = std::upper_bound(along.begin(), along.end(), at);
        const std::size_t j =
            std::clamp<std::size_t>(static_cast<std::size_t>(upper - along.begin()), 1, path.size() - 1);
        const float gap = along[j] - along[j - 1];
        const float t = gap > 0.0f ? (at - along[j - 1]) / gap : 0.0f;
        const glm::vec3 centre = path[j - 1] + (path[j] - path[j - 1]) * t;
        glm::vec3 dir = path[j] - path[j - 1];
        dir.y = 0.0f;
        dir = glm::length(dir) > 0.0f ? glm::normalize(dir) : glm::vec3(0.0f, 0.0f, 1.0f);
        const glm::vec3 right(dir.z, 0.0f, -dir.x);
        const float side = (k % 2 == 0 ? -1.0f : 1.0f) * kSideShare * track.roadWidth;
        // Over the road where it leans, not in it or high above it.
        const float bank = pathBanks[j - 1] + (pathBanks[j] - pathBanks[j - 1]) * t;
        spots.push_back({centre + right * side + glm::vec3(0.0f, kHeight + bankRise(bank, side), 0.0f), dir});
    }
    return spots;
}

void placePickups(sw::Scene& scene, const TrackData& track, sw::SceneObject* notice,
                  sw::ui::Text* noticeText) {
    const std::vector<PickupSpot> spots = pickupSpots(track);
    auto& gold = scene.engine().materials().obtain("Money Pickup", "Standard", [](sw::render::Material& m) {
        m.setColor("_Color", {1.0f, 0.78f, 0.12f, 1.0f});
        m.setFloat("_Metallic", 0.25f);
        m.setFloat("_Glossiness", 0.7f);
        m.setColor("_EmissionColor", {0.45f, 0.32f, 0.02f, 1.0f});  // bright from every side
    });
    auto coin = sw::render::MeshFactory::cylinder(kCoinRadius, 0.16f);
    sw::SceneObject* root = scene.create("Money Pickups");
    for (std::size_t i = 0; i < spots.size(); ++i) {
        sw::SceneObject* pickup = scene.create("para" + std::to_string(i + 1), root);
        pickup->setLayer(kIgnoreRaycastLayer);
        pickup->transform().setPosition(spots[i].position);
        pickup->transform().setRotation(sw::math::lookRotation(spots[i].forward));
        pickup->add<sw::Collider>(sw::Collider::Box{glm::vec3(kTriggerSize)}, true);
        auto* behaviour = pickup->add<game::paraver>();
        behaviour->parayazi = notice;
        behaviour->paraaa = noticeText;
        // The coin (a disc along its X axis) turned to face the oncoming car.
        sw::SceneObject* face = scene.create("Coin", pickup);
        face->setLayer(kIgnoreRaycastLayer);
        face->add<sw::render::MeshRenderer>(coin, &gold)->castShadows = false;
        face->transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
    }
}

}  // namespace content
