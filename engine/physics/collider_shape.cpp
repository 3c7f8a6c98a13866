#include "engine/physics/collider_shape.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

namespace sw::physics_detail {

bool buildShape(ShapeData& out, const Collider& c, const glm::vec3& scale, bool partOfBody) {
    const glm::vec3 s = glm::abs(scale);
    if (const auto* box = std::get_if<Collider::Box>(&c.shape)) {
        glm::vec3 half = glm::abs(box->size * s) * 0.5f;
        assert(isFinite(half) && half.x > 0 && half.y > 0 && half.z > 0);
        if (!isFinite(half))
            half = glm::vec3(0.5f);
        half = glm::max(half, glm::vec3(0.001f));
        out.shape = std::make_unique<btBoxShape>(toBt(half));
        return true;
    }
    if (const auto* sphere = std::get_if<Collider::Sphere>(&c.shape)) {
        float r = sphere->radius * std::max({s.x, s.y, s.z});
        assert(std::isfinite(r) && r > 0);
        if (!std::isfinite(r) || r < 0.001f)
            r = 0.001f;
        out.shape = std::make_unique<btSphereShape>(r);
        return true;
    }
    const auto& mesh = std::get<Collider::Mesh>(c.shape);
    const std::string where = "collider on \"" + c.object().name() + "\": ";
    if (partOfBody) {
        log::error(where + "a triangle mesh cannot be part of a moving body; it is left out");
        return false;
    }
    if (!mesh.mesh) {
        log::error(where + "no triangle mesh was given");
        return false;
    }
    if (std::string problem = mesh.mesh->problem(); !problem.empty()) {
        log::error(where + problem);
        return false;
    }
    out.vertices.reserve(mesh.mesh->vertices.size() * 3);
    for (const glm::vec3& v : mesh.mesh->vertices) {
        const glm::vec3 p = (v + c.center) * scale;
        out.vertices.insert(out.vertices.end(), {p.x, p.y, p.z});
    }
    out.indices.assign(mesh.mesh->indices.begin(), mesh.mesh->indices.end());
    out.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(out.indices.size() / 3), out.indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(mesh.mesh->vertices.size()), out.vertices.data(),
        static_cast<int>(3 * sizeof(float)));
    auto triangles = std::make_unique<btBvhTriangleMeshShape>(out.meshInterface.get(), true);
    out.rayGrid = std::make_unique<MeshRayGrid>(*triangles);
    triangles->setUserPointer(out.rayGrid.get());
    out.shape = std::move(triangles);
    return true;
}

btTransform colliderTransform(const Collider& c) {
    const Transform& t = c.object().transform();
    const bool mesh = std::holds_alternative<Collider::Mesh>(c.shape);
    return poseOf(t.rotation(), mesh ? t.position() : t.transformPoint(c.center));
}

}  // namespace sw::physics_detail
