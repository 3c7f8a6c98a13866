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
#include "engine/physics/mesh_shape.h"
#include "engine/physics/mesh_tree.h"

namespace sw::physics_detail {

btVector3 localBounds(const std::vector<float>& vertices, const std::vector<int>& indices, bool high) {
    // Bullet finds a mesh's bounds with six support-vertex searches over every triangle, one per
    // axis and sense, when it is given none. The same search in one pass, with the same strict
    // comparisons and order, gives the same bounds to the bit (zero signs too), and so the same
    // tree: first the largest value along each direction, then the vertex's coordinate plus (at
    // the high side) or minus the mesh's zero margin. The dot product with a unit axis is the
    // coordinate (or its negation) but for the sign of a zero, which no comparison sees.
    const btScalar sense = high ? 1.0f : -1.0f;
    btScalar best[3] = {-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
    btScalar at[3] = {0, 0, 0};
    for (const int index : indices) {
        const float* p = &vertices[static_cast<std::size_t>(index) * 3];
        for (int axis = 0; axis < 3; ++axis) {
            const btScalar along = sense * p[axis];
            if (along > best[axis]) {
                best[axis] = along;
                at[axis] = p[axis];
            }
        }
    }
    constexpr btScalar kMargin = 0.0f;  // a concave shape's
    return high ? btVector3(at[0] + kMargin, at[1] + kMargin, at[2] + kMargin)
                : btVector3(at[0] - kMargin, at[1] - kMargin, at[2] - kMargin);
}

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
    out.meshInterface->setPremadeAabb(localBounds(out.vertices, out.indices, false),
                                      localBounds(out.vertices, out.indices, true));
    // The tree is ours (the same tree as Bullet's build, made faster), lent to the shape.
    auto triangles = std::make_unique<MeshShape>(out.meshInterface.get());
    out.tree = std::make_unique<MeshTree>();
    out.tree->buildQuantized(*out.meshInterface, triangles->getLocalAabbMin(), triangles->getLocalAabbMax());
    triangles->useTree(out.tree.get());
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
