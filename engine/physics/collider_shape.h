#pragma once

// The Bullet shapes and poses of colliders. Only engine/physics includes this.

#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/vec3.hpp>

#include "engine/physics/physics_records.h"

namespace sw::physics_detail {

// Builds the Bullet shape of a collider at the given scale. False (with a logged reason) when the
// collider cannot take part.
bool buildShape(ShapeData& out, const Collider& c, const glm::vec3& scale, bool partOfBody);

// The low or high corner of the bounds Bullet would find itself for the triangles of a mesh
// (x, y, z per vertex; three indices per triangle), to hand it ready made.
btVector3 localBounds(const std::vector<float>& vertices, const std::vector<int>& indices, bool high);

// Where a collider's collision object sits: meshes carry their centre in the vertices.
btTransform colliderTransform(const Collider& c);

}  // namespace sw::physics_detail
