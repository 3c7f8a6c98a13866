/*
 * Answers questions about a body and passes commands on to the Bullet body held in its record.
 * With no record, the pose getters fall back to the transform, the velocity getters give zero, and
 * the setters, impulses and forces do nothing. Bullet keeps its pose at the centre of mass, so
 * values are shifted between that point and the object's origin where needed. Joining, leaving,
 * change notices and placements go through the physics world; the rest works on the record
 * directly.
 */
#include "engine/physics/rigid_body.h"

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_records.h"
#include "engine/physics/physics_world.h"

namespace sw {

using namespace physics_detail;

// Takes the body out if it is still registered when deleted, as onDestroy does on the usual path.
RigidBody::~RigidBody() {
    if (world_ != nullptr)
        world_->remove(*this);
}

void RigidBody::awake() {
    sw::PhysicsWorld::of(scene()).add(*this);
}

void RigidBody::onDestroy() {
    if (world_ != nullptr)
        world_->remove(*this);
}

void RigidBody::refresh() {
    if (world_ != nullptr)
        world_->markChanged(*this);
}

glm::vec3 RigidBody::position() const {
    if (record_ == nullptr)
        return transform().position();
    const btTransform& com = record_->rb->getWorldTransform();
    // Turns the local offset into world axes before subtracting it. With the centre at (0, 1, 0)
    // and an offset of (0, 0.5, 0), an upright body has its origin at y 0.5, and one rolled half a
    // turn about z has it at y 1.5.
    return toGlm(com.getOrigin()) - toGlm(com.getRotation()) * record_->centerOfMass;
}

glm::quat RigidBody::rotation() const {
    if (record_ == nullptr)
        return transform().rotation();
    return toGlm(record_->rb->getWorldTransform().getRotation());
}

glm::vec3 RigidBody::worldCenterOfMass() const {
    if (record_ == nullptr)
        return transform().transformPoint(centerOfMass);
    return toGlm(record_->rb->getWorldTransform().getOrigin());
}

glm::vec3 RigidBody::velocity() const {
    return record_ ? toGlm(record_->rb->getLinearVelocity()) : glm::vec3(0.0f);
}

glm::vec3 RigidBody::angularVelocity() const {
    return record_ ? toGlm(record_->rb->getAngularVelocity()) : glm::vec3(0.0f);
}

glm::vec3 RigidBody::pointVelocity(const glm::vec3& worldPoint) const {
    if (record_ == nullptr)
        return glm::vec3(0.0f);
    // The arm runs from the centre of mass but stays in world axes, despite Bullet's "local" name.
    // A spin of (0, 2, 0) with an arm of (1, 0, 0) adds (0, 0, -2) to the linear velocity.
    const btVector3 rel = toBt(worldPoint) - record_->rb->getWorldTransform().getOrigin();
    return toGlm(record_->rb->getVelocityInLocalPoint(rel));
}

float RigidBody::inverseMass() const {
    return record_ ? record_->rb->getInvMass() : 1.0f / mass;
}

glm::mat3 RigidBody::inverseInertiaWorld() const {
    if (record_ == nullptr)
        return glm::mat3(0.0f);
    const btMatrix3x3& m = record_->rb->getInvInertiaTensorWorld();
    glm::mat3 out;
    for (int c = 0; c < 3; ++c) {
        // Bullet indexes row first and glm column first, hence the swapped indices.
        for (int r = 0; r < 3; ++r)
            out[c][r] = m[r][c];
    }
    return out;
}

void RigidBody::setVelocity(const glm::vec3& v) {
    if (record_ == nullptr || !isFinite(v))
        return;
    record_->rb->setLinearVelocity(toBt(v));
    // Setting zero leaves a sleeping body asleep, so stopping a resting body each frame does not
    // keep waking it.
    if (v != glm::vec3(0.0f))
        record_->rb->activate();
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
    if (record_ == nullptr || !isFinite(w))
        return;
    record_->rb->setAngularVelocity(toBt(w));
    if (w != glm::vec3(0.0f))
        record_->rb->activate();
}

void RigidBody::applyImpulse(const glm::vec3& impulse, const glm::vec3& worldPoint) {
    if (record_ == nullptr || !isFinite(impulse) || !isFinite(worldPoint))
        return;
    const btVector3 rel = toBt(worldPoint) - record_->rb->getWorldTransform().getOrigin();
    record_->rb->applyImpulse(toBt(impulse), rel);
}

void RigidBody::applyCentralImpulse(const glm::vec3& impulse) {
    if (record_ == nullptr || !isFinite(impulse))
        return;
    record_->rb->applyCentralImpulse(toBt(impulse));
}

void RigidBody::applyAngularImpulse(const glm::vec3& impulse) {
    if (record_ == nullptr || !isFinite(impulse))
        return;
    record_->rb->applyTorqueImpulse(toBt(impulse));
}

void RigidBody::applyForce(const glm::vec3& force, const glm::vec3& worldPoint) {
    if (record_ == nullptr || !isFinite(force) || !isFinite(worldPoint))
        return;
    // Calls add up in the record. A force of (0, 10, 0) applied 2 m along +x from the centre of
    // mass adds a torque of (0, 0, 20).
    record_->force += force;
    record_->torque += glm::cross(worldPoint - worldCenterOfMass(), force);
}

void RigidBody::sleep() {
    if (record_ == nullptr)
        return;
    btRigidBody& rb = *record_->rb;
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    // The record's own sums are cleared as well as Bullet's, or a force queued earlier would
    // outlive the stop.
    record_->force = record_->torque = glm::vec3(0.0f);
    // The forced call is needed because setActivationState leaves a body marked
    // DISABLE_DEACTIVATION as it is.
    rb.forceActivationState(ISLAND_SLEEPING);
    ++placements_;
}

void RigidBody::wakeUp() {
    if (record_ == nullptr)
        return;
    record_->rb->forceActivationState(canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    // Without this reset, rest time already counted could soon send the body back to sleep.
    record_->rb->setDeactivationTime(0);
}

bool RigidBody::isSleeping() const {
    return record_ != nullptr && record_->rb->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::place(const glm::vec3& position, const glm::quat& rotation) {
    // A quaternion of almost no length holds no usable rotation, so it is refused along with
    // values that are not finite.
    if (world_ == nullptr || !isFinite(position) || !isFinite(rotation) || glm::length(rotation) < 1e-6f)
        return;
    world_->place(*this, position, rotation);
}

bool RigidBody::inWorld() const {
    return record_ != nullptr && record_->inWorld;
}

void RigidBody::describe(Fields& f) const {
    f.add("mass", mass);
    f.add("centerOfMass", centerOfMass);
    f.add("interpolate", interpolate);
    f.add("velocity", velocity());
    f.add("angularVelocity", angularVelocity());
    f.add("sleeping", isSleeping());
}

}  // namespace sw
