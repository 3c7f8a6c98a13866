#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"

namespace sw {

class PhysicsWorld;
class SceneObject;
namespace physics_detail {
struct BodyRecord;
}

// A dynamic rigid body bound to its scene object's transform. Its shape is made of the non-trigger
// Colliders on its object and the objects below it. After each physics step the world writes the
// body's pose into the transform; a transform moved by game code moves the body with it.
//
// Velocities, impulses and placements that are not finite are ignored, so nothing that is not a
// number ever reaches the simulation.
class RigidBody : public Behaviour {
  public:
    struct Collision {
        SceneObject* other = nullptr;  ///< the other body's object, or the static collider's
        glm::vec3 point{0.0f};         ///< world, m
        glm::vec3 normal{0.0f};        ///< world, pointing from the other object toward this body
        float impulse = 0.0f;          ///< N·s, the largest impulse of the contact's first step
    };

    explicit RigidBody(float kilograms = 1.0f) : mass(kilograms) {}
    ~RigidBody() override;

    // Read when the body joins the world (its wake); call refresh() after changing them later.
    float mass = 1.0f;             ///< kg, > 0
    glm::vec3 centerOfMass{0.0f};  ///< m, in the object's local space
    std::optional<glm::vec3>
        inertia;                 ///< kg·m², principal moments about the local axes; from the shape if unset
    float linearDamping = 0.0f;  ///< fraction of velocity lost per second, 0 … 1
    float angularDamping = 0.05f;  ///< fraction of spin lost per second, 0 … 1
    bool canSleep = true;          ///< the world may put the body to sleep when it comes to rest
    /// Drawn poses are blended between the last two steps, so motion looks smooth at any frame rate.
    bool interpolate = false;

    /// Called after a physics step for each contact with a non-trigger collider that began in it.
    std::function<void(const Collision&)> onCollision;

    void refresh();

    // The simulated state (not the interpolated pose that the transform may show).
    [[nodiscard]] glm::vec3 position() const;  ///< the object's origin, world
    [[nodiscard]] glm::quat rotation() const;
    [[nodiscard]] glm::vec3 worldCenterOfMass() const;
    [[nodiscard]] glm::vec3 velocity() const;         ///< m/s
    [[nodiscard]] glm::vec3 angularVelocity() const;  ///< rad/s, world
    [[nodiscard]] glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;
    [[nodiscard]] float inverseMass() const;
    [[nodiscard]] glm::mat3 inverseInertiaWorld() const;

    void setVelocity(const glm::vec3& v);
    void setAngularVelocity(const glm::vec3& w);
    /// Changes the velocity at once (N·s at a world point).
    void applyImpulse(const glm::vec3& impulse, const glm::vec3& worldPoint);
    void applyCentralImpulse(const glm::vec3& impulse);
    void applyAngularImpulse(const glm::vec3& impulse);  ///< N·m·s, world
    /// A force (N) held for the whole of the next physics step.
    void applyForce(const glm::vec3& force, const glm::vec3& worldPoint);

    /// Stops the body and lets it rest until something wakes it: a placement, an impulse or a
    /// contact with a moving body.
    void sleep();
    void wakeUp();
    [[nodiscard]] bool isSleeping() const;
    /// Moves the body (and its object) to a pose at once; the velocity is kept and the body wakes.
    void place(const glm::vec3& position, const glm::quat& rotation);

    [[nodiscard]] bool inWorld() const;
    /// Counts the times the body was stopped or moved by hand (sleep, place, a transform set by game
    /// code), so that whatever drives it can tell its own state no longer fits.
    [[nodiscard]] std::uint32_t placements() const { return placements_; }

    [[nodiscard]] const char* typeName() const override { return "RigidBody"; }
    void describe(Fields& fields) const override;

  private:
    friend class PhysicsWorld;
    void awake() override;
    void onDestroy() override;

    PhysicsWorld* world_ = nullptr;
    physics_detail::BodyRecord* record_ = nullptr;
    std::uint32_t placements_ = 0;
};

}  // namespace sw
