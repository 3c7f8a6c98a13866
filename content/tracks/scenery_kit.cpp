#include "content/tracks/scenery_kit.h"

#include <initializer_list>
#include <vector>

#include <cmath>

#include <glm/geometric.hpp>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/tracks/scenery_culler.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"

namespace content {
namespace {

using sw::render::Mesh;
using sw::render::MeshFactory;

// The unit solids every piece is scaled from, made once.
const Mesh& unitBox() {
    static const auto m = MeshFactory::box({1.0f, 1.0f, 1.0f});
    return *m;
}
// An upright cone or cylinder of radius 1 and height 1 without its bottom: scenery stands on the
// ground, so no one sees under it, and the software renderer is spared a third of the triangles.
std::shared_ptr<Mesh> openCone(int segments, bool pointed) {
    auto mesh = std::make_shared<Mesh>("scenery cone");
    const float top = pointed ? 0.0f : 1.0f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(segments);
        const glm::vec3 d0(std::sin(a0), 0.0f, std::cos(a0)), d1(std::sin(a1), 0.0f, std::cos(a1));
        const glm::vec3 n0 = glm::normalize(d0 + glm::vec3(0.0f, 1.0f - top, 0.0f));
        const glm::vec3 n1 = glm::normalize(d1 + glm::vec3(0.0f, 1.0f - top, 0.0f));
        const auto a = mesh->addVertex({d0, n0});
        const auto b = mesh->addVertex({d0 * top + glm::vec3(0, 1, 0), n0});
        const auto c = mesh->addVertex({d1 * top + glm::vec3(0, 1, 0), n1});
        const auto d = mesh->addVertex({d1, n1});
        if (pointed) {
            mesh->addTriangle(a, d, b);
        } else {
            mesh->addQuad(a, d, c, b);
            const auto ct = mesh->addVertex({glm::vec3(0, 1, 0), {0, 1, 0}});
            const auto t0 = mesh->addVertex({d0 + glm::vec3(0, 1, 0), {0, 1, 0}});
            const auto t1 = mesh->addVertex({d1 + glm::vec3(0, 1, 0), {0, 1, 0}});
            mesh->addTriangle(ct, t0, t1);
        }
    }
    return mesh;
}

const Mesh& unitCone(int segments, bool pointed) {
    static const std::shared_ptr<Mesh> cones[2][3] = {
        {openCone(6, false), openCone(8, false), openCone(16, false)},
        {openCone(6, true), openCone(8, true), openCone(16, true)}};
    const int k = segments <= 6 ? 0 : (segments <= 8 ? 1 : 2);
    return *cones[pointed ? 1 : 0][k];
}
// A ball of unit radius: a point on top, rings below it at these elevations (degrees),
// `segments` round, and a point at the bottom unless `open`. Unlike a sphere's bands it has no
// squashed triangles at its poles, which cost the software renderer as much as visible ones.
std::shared_ptr<Mesh> closedBall(std::initializer_list<float> rings, int segments, bool open = false) {
    auto mesh = std::make_shared<Mesh>("scenery crown");
    const auto top = mesh->addVertex({{0, 1, 0}, {0, 1, 0}});
    std::vector<std::uint32_t> starts;
    for (const float elevation : rings) {
        const float e = glm::radians(elevation);
        starts.push_back(static_cast<std::uint32_t>(mesh->vertices().size()));
        for (int k = 0; k < segments; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(segments);
            const glm::vec3 p(std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a));
            mesh->addVertex({p, p});
        }
    }
    const auto bottom = open ? 0u : mesh->addVertex({{0, -1, 0}, {0, -1, 0}});
    const auto seg = static_cast<std::uint32_t>(segments);
    for (std::uint32_t k = 0; k < seg; ++k) {
        const std::uint32_t next = (k + 1) % seg;
        mesh->addTriangle(top, starts.front() + k, starts.front() + next);
        for (std::size_t r = 0; r + 1 < starts.size(); ++r)
            mesh->addQuad(starts[r] + k, starts[r + 1] + k, starts[r + 1] + next, starts[r] + next);
        if (!open)
            mesh->addTriangle(bottom, starts.back() + next, starts.back() + k);
    }
    return mesh;
}
// The upper half of the sphere the hills were once made of (the same corners), open at its foot:
// the lower half lay under the ground, yet every one of its triangles was set up.
const Mesh& unitHill() {
    static const auto m = closedBall({45.0f, 0.0f}, 7, true);
    return *m;
}
const Mesh& unitCrown() {
    static const auto m = closedBall({30.0f, -30.0f}, 6);
    return *m;
}
// Seen through the haze from a few dozen metres on, a crown is a blob of colour.
const Mesh& unitFarCrown() {
    static const auto m = closedBall({10.0f}, 5);
    return *m;
}
// Four sides of a unit upright prism, no caps.
std::shared_ptr<Mesh> openPost() {
    auto mesh = std::make_shared<Mesh>("scenery post");
    for (int i = 0; i < 4; ++i) {
        const float a0 = 1.5707963f * static_cast<float>(i), a1 = 1.5707963f * static_cast<float>(i + 1);
        const glm::vec3 d0(std::sin(a0), 0.0f, std::cos(a0)), d1(std::sin(a1), 0.0f, std::cos(a1));
        const glm::vec3 n = glm::normalize(d0 + d1);
        const auto a = mesh->addVertex({d0, n});
        const auto b = mesh->addVertex({d0 + glm::vec3(0, 1, 0), n});
        const auto c = mesh->addVertex({d1 + glm::vec3(0, 1, 0), n});
        const auto d = mesh->addVertex({d1, n});
        mesh->addQuad(a, d, c, b);
    }
    return mesh;
}
const Mesh& unitPost() {
    static const auto m = openPost();
    return *m;
}
const Mesh& unitFlat() {
    static const auto m = MeshFactory::plane(1.0f, 1.0f);
    return *m;
}

glm::mat4 placed(const glm::vec3& at, float yaw, const glm::vec3& scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, yaw, glm::vec3(0, 1, 0));
    return glm::scale(m, scale);
}

}  // namespace

SceneryKit::SceneryKit(float cell) : cell_(cell) {}

Mesh& SceneryKit::target(Batch batch, const glm::vec3& at) {
    std::pair<int, int> key{0, 0};
    if (batch != Batch::Far) {
        key = {static_cast<int>(std::floor(at.x / cell_)), static_cast<int>(std::floor(at.z / cell_))};
    }
    auto& slot = meshes_[{static_cast<int>(batch), key}];
    if (!slot)
        slot = std::make_shared<Mesh>("scenery");
    return *slot;
}

void SceneryKit::box(Batch batch, const glm::vec3& base, const glm::vec3& size, float yaw,
                     const glm::vec4& color) {
    mesh(batch, unitBox(), placed(base + glm::vec3(0.0f, size.y * 0.5f, 0.0f), yaw, size), color);
}

void SceneryKit::cone(Batch batch, const glm::vec3& base, float bottom, float top, float height,
                      const glm::vec4& color, int segments) {
    if (top <= 0.0f || top == bottom) {
        mesh(batch, unitCone(segments, top <= 0.0f), placed(base, 0.0f, {bottom, height, bottom}), color);
        return;
    }
    mesh(batch, *MeshFactory::cone(bottom, top, height, segments), placed(base, 0.0f, {1, 1, 1}), color);
}

void SceneryKit::hill(Batch batch, const glm::vec3& centre, const glm::vec3& radii, const glm::vec4& color) {
    mesh(batch, unitHill(), placed(centre, 0.0f, radii), color);
}

void SceneryKit::crown(Batch batch, const glm::vec3& centre, const glm::vec3& radii, const glm::vec4& color,
                       bool far) {
    mesh(batch, far ? unitFarCrown() : unitCrown(), placed(centre, 0.0f, radii), color);
}

void SceneryKit::post(Batch batch, const glm::vec3& base, float radius, float height,
                      const glm::vec4& color) {
    mesh(batch, unitPost(), placed(base, 0.0f, {radius, height, radius}), color);
}

void SceneryKit::flat(Batch batch, const glm::vec3& centre, float sizeX, float sizeZ, float yaw,
                      const glm::vec4& color) {
    mesh(batch, unitFlat(), placed(centre, yaw, {sizeX, 1.0f, sizeZ}), color);
}

void SceneryKit::panel(Batch batch, const glm::vec3& centre, float width, float height, float yaw,
                       const glm::vec4& color) {
    // The flat faces up; a quarter turn about X stands it up facing +Z.
    const glm::mat4 up = glm::rotate(glm::mat4(1.0f), 1.5707963f, glm::vec3(1, 0, 0));
    mesh(batch, unitFlat(),
         placed(centre, yaw, {1, 1, 1}) * up * glm::scale(glm::mat4(1.0f), {width, 1, height}), color);
}

void SceneryKit::mesh(Batch batch, const Mesh& piece, const glm::mat4& place, const glm::vec4& color) {
    target(batch, glm::vec3(place[3])).append(piece, place, color);
}

void SceneryKit::addTo(sw::Scene& scene, sw::SceneObject* parent, sw::render::Material& lit,
                       sw::render::Material& glow, float reach, float glowReach) {
    SceneryCuller* culler = nullptr;
    for (sw::SceneObject* child : parent->children()) {
        if ((culler = child->get<SceneryCuller>()) != nullptr)
            break;
    }
    if (culler == nullptr)
        culler = scene.create("Scenery Culler", parent)->add<SceneryCuller>();
    int n = 0;
    for (auto& [key, mesh] : meshes_) {
        if (mesh->triangleCount() == 0)
            continue;
        const auto batch = static_cast<Batch>(key.first);
        sw::SceneObject* o = scene.create("Scenery " + std::to_string(++n), parent);
        o->setLayer(kSceneryLayer);
        if (batch == Batch::Obstacle) {
            // What stands close to the road is solid, so a car that gets past a barrier (or an
            // open map's field) stops at a wall rather than driving through it.
            o->setTag("obstacle");
            auto tri = std::make_shared<sw::TriangleMesh>();
            tri->vertices.reserve(mesh->vertices().size());
            for (const auto& v : mesh->vertices())
                tri->vertices.push_back(v.position);
            tri->indices = mesh->indices();
            o->add<sw::Collider>(sw::Collider::Mesh{tri});
        }
        auto* r = o->add<sw::render::MeshRenderer>(mesh, batch == Batch::Glow ? &glow : &lit);
        r->castShadows = false;
        // Nor does it look the sun's shadows up: per pixel that is most of a lit surface's cost.
        r->receiveShadows = false;
        // The far ring of hills is the horizon itself.
        if (batch != Batch::Far) {
            culler->add({r,
                         {mesh->boundsMin().x, mesh->boundsMin().z},
                         {mesh->boundsMax().x, mesh->boundsMax().z},
                         batch == Batch::Glow ? glowReach : reach});
        }
    }
}

std::size_t SceneryKit::triangleCount() const {
    std::size_t n = 0;
    for (const auto& [key, mesh] : meshes_)
        n += mesh->triangleCount();
    return n;
}

}  // namespace content
