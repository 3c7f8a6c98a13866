#pragma once

// Bullet-side records of the world's colliders and bodies. Only engine/physics includes this.

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/mesh_ray_grid.h"
#include "engine/physics/mesh_tree.h"

namespace sw {
class Collider;
class RigidBody;
class SceneObject;
}  // namespace sw

namespace sw::physics_detail {

inline btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

inline btTransform poseOf(const glm::quat& rotation, const glm::vec3& position) {
    return btTransform(toBt(rotation), toBt(position));
}

bool isFinite(const glm::vec3& v);
bool isFinite(const glm::quat& q);

struct BodyRecord;

// What a Bullet collision object stands for; each one's user pointer points at its entry.
struct Entry {
    SceneObject* owner = nullptr;  ///< the object reported in trigger entries and contacts
    Collider* collider = nullptr;  ///< for a collider with a collision object of its own
    BodyRecord* body = nullptr;    ///< for a body, or a trigger carried by one
    bool trigger = false;
};

inline Entry* entryOf(const btCollisionObject* o) {
    return static_cast<Entry*>(o->getUserPointer());
}

// A Bullet shape and the data it points into.
struct ShapeData {
    std::unique_ptr<MeshTree> tree;  ///< a mesh's, lent to the shape (so it goes after it)
    std::unique_ptr<btCollisionShape> shape;
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::unique_ptr<MeshRayGrid> rayGrid;  ///< a mesh's, pointed at by the shape's user pointer
};

// A static or trigger collider with a collision object of its own.
struct ColliderRecord {
    Collider* collider = nullptr;
    Entry entry;
    ShapeData shape;
    std::unique_ptr<btCollisionObject> object;
    BodyRecord* carrier = nullptr;  ///< the body that carries this trigger, if any
    bool inWorld = false;
    glm::vec3 position{0.0f};  ///< the object's world pose when last placed
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int rayItem = -1;      ///< its place in the statics' ray index, while in the world
    std::size_t slot = 0;  ///< its place in the world's list of records
};

struct BodyRecord {
    RigidBody* body = nullptr;
    Entry entry;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ShapeData> children;
    std::vector<Collider*> colliders;  ///< one per compound child, in child order
    std::unique_ptr<btRigidBody> rb;
    bool inWorld = false;
    bool shapeDirty = true;
    // Poses of the object's origin: the last two steps, and what was last written to the transform.
    glm::vec3 previousPosition{0.0f}, currentPosition{0.0f}, shownPosition{0.0f};
    glm::quat previousRotation{1.0f, 0.0f, 0.0f, 0.0f}, currentRotation{1.0f, 0.0f, 0.0f, 0.0f},
        shownRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 force{0.0f}, torque{0.0f};  ///< held over the next step
    glm::vec3 centerOfMass{0.0f};         ///< the body's centre of mass the Bullet body was built around
};

}  // namespace sw::physics_detail
