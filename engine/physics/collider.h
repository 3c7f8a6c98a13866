#pragma once

#include <memory>
#include <variant>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/physics/triangle_mesh.h"

namespace sw {

class PhysicsWorld;
namespace physics_detail {
struct ColliderRecord;
}

// A collision shape on a scene object. Without a RigidBody on the object or above it, it is a
// static collider that follows its object when game code moves it; under a RigidBody it becomes
// part of that body. A trigger collider takes part in no contact and reports entries instead.
//
// Shape, centre and trigger flag are read when the collider joins the world; call refresh()
// after changing them later.
class Collider : public Behaviour {
  public:
    struct Box {
        glm::vec3 size{1.0f};  ///< m, full extents along the object's axes, each > 0
    };
    struct Sphere {
        float radius = 0.5f;  ///< m, > 0
    };
    struct Mesh {
        std::shared_ptr<const TriangleMesh> mesh;  ///< static colliders only
    };
    using Shape = std::variant<Box, Sphere, Mesh>;

    explicit Collider(Shape s, bool trigger = false) : shape(std::move(s)), isTrigger(trigger) {}
    ~Collider() override;

    Shape shape;
    glm::vec3 center{0.0f};  ///< m, the shape's centre in the object's local space
    bool isTrigger = false;
    float friction = 0.5f;     ///< Coulomb coefficient against other colliders, 0 … 2
    float restitution = 0.0f;  ///< bounciness, 0 … 1

    /// Rebuilds the collider in the world after a change of shape, centre or trigger flag.
    void refresh();

    [[nodiscard]] const char* typeName() const override { return "Collider"; }
    void describe(Fields& fields) const override;

  private:
    friend class PhysicsWorld;
    void awake() override;
    void onDestroy() override;

    PhysicsWorld* world_ = nullptr;
    physics_detail::ColliderRecord* record_ = nullptr;  ///< set while it has a collision object of its own
};

}  // namespace sw
