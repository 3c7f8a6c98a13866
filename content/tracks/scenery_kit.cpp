#include "content/tracks/scenery_kit.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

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
const Mesh& unitCone(int segments, bool pointed) {
    static const std::shared_ptr<Mesh> cones[2][3] = {
        {MeshFactory::cone(1.0f, 1.0f, 1.0f, 6), MeshFactory::cone(1.0f, 1.0f, 1.0f, 8),
         MeshFactory::cone(1.0f, 1.0f, 1.0f, 16)},
        {MeshFactory::cone(1.0f, 0.0f, 1.0f, 6), MeshFactory::cone(1.0f, 0.0f, 1.0f, 8),
         MeshFactory::cone(1.0f, 0.0f, 1.0f, 16)}};
    const int k = segments <= 6 ? 0 : (segments <= 8 ? 1 : 2);
    return *cones[pointed ? 1 : 0][k];
}
const Mesh& unitBall() {
    static const auto m = MeshFactory::sphere(1.0f, 5, 8);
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

void SceneryKit::ball(Batch batch, const glm::vec3& centre, const glm::vec3& radii, const glm::vec4& color) {
    mesh(batch, unitBall(), placed(centre, 0.0f, radii), color);
}

void SceneryKit::flat(Batch batch, const glm::vec3& centre, float sizeX, float sizeZ, float yaw,
                      const glm::vec4& color) {
    mesh(batch, unitFlat(), placed(centre, yaw, {sizeX, 1.0f, sizeZ}), color);
}

void SceneryKit::mesh(Batch batch, const Mesh& piece, const glm::mat4& place, const glm::vec4& color) {
    target(batch, glm::vec3(place[3])).append(piece, place, color);
}

void SceneryKit::addTo(sw::Scene& scene, sw::SceneObject* parent, sw::render::Material& lit,
                       sw::render::Material& glow) {
    int n = 0;
    for (auto& [key, mesh] : meshes_) {
        if (mesh->triangleCount() == 0)
            continue;
        const auto batch = static_cast<Batch>(key.first);
        sw::SceneObject* o = scene.create("Scenery " + std::to_string(++n), parent);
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
    }
}

std::size_t SceneryKit::triangleCount() const {
    std::size_t n = 0;
    for (const auto& [key, mesh] : meshes_)
        n += mesh->triangleCount();
    return n;
}

}  // namespace content
