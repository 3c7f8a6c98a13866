#include "content/tracks/track_builder.h"

#include "content/tracks/barrier_wall.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/tracks/drawn_stretches.h"
#include "content/tracks/scenery_builder.h"
#include "content/tracks/track_theme.h"
#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "game/race/ai_node.h"
#include "game/race/ai_path.h"
#include "game/race/node_chain_overlay.h"

namespace content {
namespace {

using sw::render::Mesh;
using sw::render::MeshFactory;

constexpr float kBarrierGap = 3.0f;     ///< m of run-off between the road's edge and the barrier
constexpr float kGroundSize = 2400.0f;  ///< m, square
constexpr float kGroundTile = 600.0f;   ///< m, a side of each drawn piece of it
constexpr int kCentreLineSubdivision = 4;
/// m: the car at the start is lined up with the centre line this far ahead, the way a driver on
/// the grid looks down the straight (where the start lies on the tail of a bend, the road's
/// direction at the car points it at a wall).
constexpr float kStartSight = 50.0f;

glm::vec3 catmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

sw::render::Material& material(sw::Scene& scene, const std::string& name, const glm::vec4& color) {
    return scene.engine().materials().obtain(name, "Standard",
                                             [&](sw::render::Material& m) { m.setColor("_Color", color); });
}

std::shared_ptr<const sw::TriangleMesh> collisionMesh(const Mesh& mesh) {
    auto tri = std::make_shared<sw::TriangleMesh>();
    tri->vertices.reserve(mesh.vertices().size());
    for (const auto& v : mesh.vertices())
        tri->vertices.push_back(v.position);
    tri->indices = mesh.indices();
    return tri;
}

sw::SceneObject* meshObject(sw::Scene& scene, const std::string& name, sw::SceneObject* parent,
                            std::shared_ptr<Mesh> mesh, sw::render::Material& mat) {
    sw::SceneObject* o = scene.create(name, parent);
    o->add<sw::render::MeshRenderer>(mesh, &mat);
    return o;
}

}  // namespace

RoadPoint nearestRoadPoint(const std::vector<glm::vec3>& line, bool closed, const glm::vec3& near) {
    RoadPoint best;
    float bestDistance = std::numeric_limits<float>::infinity();
    const std::size_t n = line.size();
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments && n >= 2; ++i) {
        const glm::vec3 a = line[i], b = line[(i + 1) % n];
        glm::vec3 ab = b - a;
        const glm::vec2 flat(ab.x, ab.z);
        const float len2 = glm::dot(flat, flat);
        if (len2 < 1e-8f)
            continue;
        const float t = std::clamp(glm::dot(glm::vec2(near.x - a.x, near.z - a.z), flat) / len2, 0.0f, 1.0f);
        const glm::vec3 p = a + ab * t;
        const float d = glm::distance(glm::vec2(p.x, p.z), glm::vec2(near.x, near.z));
        if (d < bestDistance) {
            bestDistance = d;
            ab.y = 0.0f;
            best = {p, glm::normalize(ab), i};
        }
    }
    return best;
}

glm::vec3 pointAlong(const std::vector<glm::vec3>& line, bool closed, const RoadPoint& from, float distance) {
    const std::size_t n = line.size();
    glm::vec3 at = from.position;
    for (std::size_t i = from.segment; n >= 2 && (closed || i + 1 < n) && i < from.segment + n; ++i) {
        const glm::vec3 next = line[(i + 1) % n];
        const float step = glm::distance(glm::vec2(at.x, at.z), glm::vec2(next.x, next.z));
        if (step >= distance)
            return glm::mix(at, next, step > 0.0f ? distance / step : 0.0f);
        distance -= step;
        at = next;
    }
    return at;
}

std::vector<glm::vec3> smoothCentreLine(const TrackData& track, int perSegment) {
    std::vector<glm::vec3> out;
    const auto& nodes = track.nodes;
    const int n = static_cast<int>(nodes.size());
    const int segments = track.closed ? n : n - 1;
    auto at = [&](int i) {
        if (track.closed)
            return nodes[static_cast<std::size_t>((i % n + n) % n)].position;
        return nodes[static_cast<std::size_t>(std::clamp(i, 0, n - 1))].position;
    };
    for (int i = 0; i < segments; ++i) {
        for (int k = 0; k < perSegment; ++k) {
            out.push_back(
                catmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), static_cast<float>(k) / perSegment));
        }
    }
    if (!track.closed)
        out.push_back(nodes.back().position);
    return out;
}

std::vector<float> smoothBanks(const TrackData& track, int perSegment) {
    std::vector<float> out;
    const auto& nodes = track.nodes;
    const int n = static_cast<int>(nodes.size());
    const int segments = track.closed ? n : n - 1;
    auto bank = [&](int i) { return glm::radians(nodes[static_cast<std::size_t>(i % n)].bank); };
    for (int i = 0; i < segments; ++i) {
        for (int k = 0; k < perSegment; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(perSegment);
            out.push_back(glm::mix(bank(i), bank(i + 1), t * t * (3.0f - 2.0f * t)));
        }
    }
    if (!track.closed)
        out.push_back(bank(n - 1));
    return out;
}

float bankRise(float bank, float across) {
    return -across * std::tan(bank);
}

int surfaceColumns(const std::vector<float>& banks, float width) {
    const bool leans = std::any_of(banks.begin(), banks.end(), [](float b) { return b != 0.0f; });
    return leans ? std::max(1, static_cast<int>(std::ceil(width / 2.0f))) : 1;
}

BuiltTrack buildTrack(sw::Scene& scene, const TrackData& track) {
    BuiltTrack built;
    sw::SceneObject* root = scene.create("Track");
    const TrackTheme& theme = trackTheme(track.theme);

    // Ground: a wide field to run off onto, drawn in tiles so that only those in view are.
    sw::SceneObject* ground = scene.create("Ground", root);
    ground->transform().setLocalPosition({0.0f, -0.03f, 0.0f});
    drawInTiles(scene, ground, "Ground", *MeshFactory::plane(kGroundSize, kGroundSize, 0.05f),
                material(scene, "Ground " + theme.name, theme.ground), kGroundTile);
    ground->add<sw::Collider>(sw::Collider::Box{{kGroundSize, 1.0f, kGroundSize}})->center = {0.0f, -0.5f,
                                                                                              0.0f};

    const std::vector<glm::vec3> line = smoothCentreLine(track, kCentreLineSubdivision);
    const std::vector<float> banks = smoothBanks(track, kCentreLineSubdivision);
    const std::vector<float> widths(line.size(), track.roadWidth);
    // The road collides as one surface and is drawn in stretches, as are its kerbs.
    const auto roadMesh =
        MeshFactory::roadStrip(line, widths, track.closed, banks, surfaceColumns(banks, track.roadWidth));
    sw::SceneObject* road = scene.create("Road", root);
    road->add<sw::Collider>(sw::Collider::Mesh{collisionMesh(*roadMesh)});
    drawInStretches(scene, road, "Road", *roadMesh, material(scene, "Road " + theme.name, theme.road));
    drawInStretches(scene, scene.create("Kerbs", root), "Kerbs",
                    *MeshFactory::kerbs(line, widths, track.closed, 0.6f, 2.0f, banks),
                    material(scene, "Kerb", {1.0f, 1.0f, 1.0f, 1.0f}));
    const float edge = track.roadWidth * 0.5f + kBarrierGap;
    if (track.barriers) {
        // The stripes are tints of one material, so each stretch of wall is one draw.
        sw::render::Material& barrier = material(scene, "Barrier", {1.0f, 1.0f, 1.0f, 1.0f});
        const glm::vec4 stripe{0.78f, 0.12f, 0.1f, 1.0f};
        // Each wall stands on the banked run-off where it runs: the line it follows is lifted
        // to the surface at its offset.
        for (const float offset : {-edge, edge}) {
            std::vector<glm::vec3> foot = line;
            for (std::size_t k = 0; k < foot.size(); ++k)
                foot[k].y += bankRise(banks[k], offset);
            buildBarrierWall(scene, root, offset < 0.0f ? "Barrier Left" : "Barrier Right", foot,
                             track.closed, offset, barrier, theme.barrier, stripe, kBarrierLayer);
        }
    }

    // The node chain, linked and turned as the designer's aid leaves it.
    built.path = scene.create("Path");
    auto* path = built.path->add<game::AIPath>();
    built.path->add<game::NodeChainOverlay>();
    std::vector<sw::SceneObject*> nodes;
    for (std::size_t i = 0; i < track.nodes.size(); ++i) {
        sw::SceneObject* node = scene.create(std::to_string(i + 1), built.path);
        node->transform().setPosition(track.nodes[i].position);
        node->add<game::AINode>()->nodeSetting.brakeing = track.nodes[i].brake;
        nodes.push_back(node);
    }
    path->linkNodes();
    // The links the aid does not make: a loop's closing links, and any the file gives itself.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        auto* node = nodes[i]->get<game::AINode>();
        node->nextNode = nodes[static_cast<std::size_t>(track.nodes[i].next)];
        node->previousNode = nodes[static_cast<std::size_t>(track.nodes[i].previous)];
        node->faceNextNode();
        // Leaning with the road: a car put back here lands square on it, and the autopilot
        // reads the bank from the node's right-hand side.
        const float bank = glm::radians(track.nodes[i].bank);
        if (bank != 0.0f) {
            const glm::quat facing = nodes[i]->transform().rotation();
            nodes[i]->transform().setRotation(facing * glm::angleAxis(-bank, glm::vec3(0, 0, 1)));
        }
    }
    built.firstNode = nodes.front();

    built.startPoint = scene.create("Start Point");
    // On the road's centre line, looking down it: the chord to the next node can point at a wall
    // when the road bends.
    const RoadPoint start = nearestRoadPoint(line, track.closed, track.startPosition());
    glm::vec3 sight = pointAlong(line, track.closed, start, kStartSight) - start.position;
    sight.y = 0.0f;
    built.startPoint->transform().setPosition(start.position + glm::vec3(0.0f, 0.6f, 0.0f));
    built.startPoint->transform().setRotation(
        sw::math::lookRotation(glm::dot(sight, sight) > 1e-4f ? glm::normalize(sight) : start.direction));

    const auto& finishNode = track.nodes[static_cast<std::size_t>(track.finishNode)];
    built.finish = scene.create("Finish");
    built.finish->setTag("Finish");
    built.finish->setLayer(2);  // cameras and wheels look through it
    // Just past the node's plane, so that a car passes the last node before it touches the line.
    built.finish->transform().setPosition(finishNode.position + track.forwardAt(track.finishNode) *
                                                                    (track.finishSize.z * 0.5f + 0.5f));
    built.finish->transform().setRotation(sw::math::lookRotation(track.forwardAt(track.finishNode)));
    auto* trigger = built.finish->add<sw::Collider>(sw::Collider::Box{track.finishSize}, true);
    trigger->center = {0.0f, track.finishSize.y * 0.5f, 0.0f};
    auto line_ = MeshFactory::box({track.roadWidth, 0.02f, 1.2f});
    // Paint on the road: a shadow 2 cm long nobody sees, yet its box would widen the car's
    // shadow footprint over the road each time the car is near the line.
    meshObject(scene, "Finish Line", built.finish, line_,
               material(scene, "Finish Line", {0.95f, 0.95f, 0.95f, 1.0f}))
        ->get<sw::render::MeshRenderer>()
        ->castShadows = false;

    buildScenery(scene, root, track, theme);
    return built;
}

}  // namespace content
