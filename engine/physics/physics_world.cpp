/*
 * Drives a Bullet world on behalf of scene bodies and colliders: it advances time in equal
 * sub-steps, casts rays and keeps the lists of what takes part. Registering or changing an object
 * mostly files it and raises structureDirty; step then calls sync, and prepare and rayCast call
 * resolve, before the Bullet side is used. Body poses are kept for the last two steps so that
 * interpolate can show one in between. Colliders, bodies and actions are held by plain address, so
 * they have to be removed before they are destroyed.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_records.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/ray_walk.h"
#include "engine/physics/rigid_body.h"

namespace sw {

using namespace physics_detail;

namespace physics_detail {

bool isFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool isFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace physics_detail

namespace {

// Caps a ray's length, so that an infinite maxDistance still gives a finite end point.
constexpr float kMaxRayDistance = 1.0e6f;

}  // namespace

PhysicsWorld::PhysicsWorld() : PhysicsWorld(Settings{}) {}

// The sub-step count is held to 1 … 8, so 0 becomes 1 and step has a valid divisor. Gravity is set
// in the body because it goes through impl_, which must exist by then.
PhysicsWorld::PhysicsWorld(Settings settings) : settings_(settings), impl_(std::make_unique<Impl>(*this)) {
    settings_.subSteps = std::clamp(settings_.subSteps, 1, 8);
    setGravity(settings_.gravity);
}

// Defaulted here, where Impl is a complete type, as destroying the unique_ptr requires.
PhysicsWorld::~PhysicsWorld() = default;

// A non-finite vector is ignored in release builds and the gravity Bullet already has stays.
void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    assert(isFinite(gravity));
    if (!isFinite(gravity))
        return;
    settings_.gravity = gravity;
    impl_->world.setGravity(toBt(gravity));
}

void PhysicsWorld::prepare() {
    impl_->resolve();
}

// Only a flag is raised, so many moves between two updates cost no more than one; which object
// moved isn't recorded.
void PhysicsWorld::onWatchedChange(SceneObject& /*object*/) {
    impl_->staticsMoved = true;
}

// Zero, negative, NaN or infinite time does nothing. Collisions are delivered last, when no
// sub-step is running and the poses have been written back.
void PhysicsWorld::step(float seconds) {
    assert(std::isfinite(seconds) && seconds >= 0.0f);
    if (!(seconds > 0.0f) || !std::isfinite(seconds))
        return;
    impl_->sync();
    // A step of 0.02 s with 4 sub-steps runs four of 0.005 s.
    const float h = seconds / static_cast<float>(settings_.subSteps);
    for (int i = 0; i < settings_.subSteps; ++i) {
        // Repeated for each sub-step, because Bullet clears the bodies' forces at the end of
        // stepSimulation; applied once, they would act in the first sub-step only.
        impl_->applyHeldForces();
        // One Bullet step of exactly h each time, so that the result does not depend on Bullet's
        // own time accumulator.
        impl_->world.stepSimulation(h, 0, h);
        // Scanned after every sub-step, so that a touch which begins and ends within one step is
        // still seen.
        impl_->contacts.scan(impl_->dispatcher);
    }
    impl_->writeBack();
    impl_->deliverCollisions();
}

std::vector<std::pair<SceneObject*, SceneObject*>> PhysicsWorld::takeTriggerEntries() {
    return impl_->contacts.takeTriggerEntries();
}

void PhysicsWorld::interpolate(float fraction) {
    // A non-finite fraction shows the newest pose. With x going from 1 to 3, a fraction of 0.25
    // shows 1.5.
    const float f = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 1.0f;
    for (auto& b : impl_->bodies) {
        if (!b->inWorld || !b->body->interpolate)
            continue;
        const glm::vec3 p = glm::mix(b->previousPosition, b->currentPosition, f);
        const glm::quat q = glm::slerp(b->previousRotation, b->currentRotation, f);
        impl_->show(*b, p, q);
    }
}

// Resolves pending changes, offers the moving objects to the walk and then tests the statics, with
// the walk keeping the best hit. Distances don't depend on the direction's length, as it is
// normalized first; unusable input gives no hit.
std::optional<PhysicsWorld::RayHit> PhysicsWorld::rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                                          float maxDistance, const RayQuery& query) {
    impl_->resolve();
    if (!isFinite(origin) || !isFinite(direction) || !(maxDistance > 0.0f) || std::isnan(maxDistance)) {
        return std::nullopt;
    }
    const float length = glm::length(direction);
    // Rejects directions too short to normalize, and those whose squared length overflows: a
    // component of 1e30 is finite but gives an infinite length.
    if (!(length > 1e-12f) || !std::isfinite(length))
        return std::nullopt;
    const float reach = std::min(maxDistance, kMaxRayDistance);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + direction / length * reach);
    RayWalk walk(from, to, query);
    // The few moving ones one by one, then the statics' own tree. What the walk would pass over
    // anyway (the ignored body, a wheel ray's own car, and what it carries; triggers when they
    // are not asked for) is not offered: with several cars each ray met every car's bounds.
    for (const auto& b : impl_->bodies) {
        if (b->inWorld && (query.ignore == nullptr || b->body != query.ignore))
            walk.offer(b->rb->getBroadphaseHandle());
    }
    for (const ColliderRecord* r : impl_->carried) {
        const bool passedOver =
            (r->entry.trigger && !query.hitTriggers) ||
            (query.ignore != nullptr && r->carrier != nullptr && r->carrier->body == query.ignore);
        if (r->inWorld && !passedOver)
            walk.offer(r->object->getBroadphaseHandle());
    }
    if (query.cache != nullptr) {
        impl_->staticRays.rayTest(walk, *query.cache);
    } else {
        impl_->staticRays.rayTest(walk);
    }
    if (walk.hit == nullptr)
        return std::nullopt;
    const Entry* e = entryOf(walk.hit);
    RayHit hit;
    // best.t is a fraction of the segment, not a distance: 0.25 on a ray with a reach of 200 is 50
    // along it.
    hit.point = toGlm(from + (to - from) * walk.best.t);
    hit.normal = glm::normalize(toGlm(walk.best.normal));
    hit.distance = walk.best.t * reach;
    hit.object = e->owner;
    hit.collider = e->collider;
    if (e->body != nullptr) {
        hit.body = e->body->body;
        const int child = walk.best.child;
        // A body's own entry has no collider, so the compound child's index finds it, children and
        // colliders being in the same order. The hit then names that collider's object instead of
        // the body's. A carried trigger's entry names its collider and is left as it is.
        if (e->collider == nullptr && child >= 0 && child < static_cast<int>(e->body->colliders.size())) {
            hit.collider = e->body->colliders[static_cast<std::size_t>(child)];
            hit.object = &hit.collider->object();
        }
    }
    return hit;
}

std::optional<PhysicsWorld::RayHit> PhysicsWorld::rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                                          float maxDistance) {
    return rayCast(origin, direction, maxDistance, RayQuery{});
}

// Adding an action twice keeps one entry, so it isn't run twice per sub-step.
void PhysicsWorld::addAction(PhysicsAction& action) {
    if (std::find(impl_->actions.begin(), impl_->actions.end(), &action) == impl_->actions.end()) {
        impl_->actions.push_back(&action);
    }
}

void PhysicsWorld::removeAction(PhysicsAction& action) {
    std::erase(impl_->actions, &action);
}

// Counts bodies placed in the Bullet world; one just added is not counted until it has been put
// there.
int PhysicsWorld::bodyCount() const {
    return static_cast<int>(
        std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](const auto& b) { return b->inWorld; }));
}

int PhysicsWorld::colliderCount() const {
    // The record list can hold null slots, which are passed over.
    return static_cast<int>(std::count_if(impl_->colliderRecords.begin(), impl_->colliderRecords.end(),
                                          [](const auto& r) { return r != nullptr && r->inWorld; }));
}

// The collider must belong to no world. No Bullet object is made here.
void PhysicsWorld::add(Collider& collider) {
    assert(collider.world_ == nullptr);
    collider.world_ = this;
    impl_->colliders.push_back(&collider);
    impl_->structureDirty = true;
}

void PhysicsWorld::remove(Collider& collider) {
    if (collider.world_ != this)
        return;
    impl_->destroyColliderRecord(collider);
    // In the list once (add() takes a collider of no world only); found from the front, where a
    // scene's teardown finds it: the whole teardown is no longer quadratic in its colliders.
    if (const auto at = std::find(impl_->colliders.begin(), impl_->colliders.end(), &collider);
        at != impl_->colliders.end()) {
        impl_->colliders.erase(at);
    }
    // Clears every entry, as markChanged can list the same collider several times; one left behind
    // would dangle once the collider is gone.
    std::erase(impl_->changed, &collider);
    collider.world_ = nullptr;
    impl_->structureDirty = true;
}

void PhysicsWorld::markChanged(Collider& collider) {
    if (collider.world_ != this)
        return;
    impl_->changed.push_back(&collider);
    impl_->structureDirty = true;
}

void PhysicsWorld::add(RigidBody& body) {
    assert(body.world_ == nullptr);
    // The record lives on the heap, so its address holds while the list grows; the entry, the
    // Bullet user pointer and body.record_ all point at it.
    auto b = std::make_unique<BodyRecord>();
    b->body = &body;
    b->entry = Entry{&body.object(), nullptr, b.get(), false};
    const Transform& t = body.object().transform();
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    // The mass is kept above zero because Bullet treats zero as static. There is no shape yet; the
    // record starts with shapeDirty set.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(body.mass, 0.001f), nullptr, nullptr);
    // Bullet's origin is the centre of mass, not the object's: an unrotated body at height 1 with
    // its centre of mass 0.3 below starts at 0.7.
    info.m_startWorldTransform = poseOf(q, p + q * body.centerOfMass);
    b->rb = std::make_unique<btRigidBody>(info);
    b->rb->setUserPointer(&b->entry);
    b->centerOfMass = body.centerOfMass;
    // All poses start equal, so interpolating before the first step doesn't sweep the body in from
    // the origin.
    b->previousPosition = b->currentPosition = b->shownPosition = p;
    b->previousRotation = b->currentRotation = b->shownRotation = q;
    body.world_ = this;
    body.record_ = b.get();
    impl_->bodies.push_back(std::move(b));
    impl_->structureDirty = true;
}

void PhysicsWorld::remove(RigidBody& body) {
    if (body.world_ != this || body.record_ == nullptr)
        return;
    BodyRecord* b = body.record_;
    // The Bullet body leaves the world and the contact lists before its record is erased, since
    // erasing frees it and they would be left with its address.
    impl_->setInWorld(*b, false);
    impl_->contacts.purge(b->rb.get());
    impl_->contacts.dropCollisions(&body);
    body.record_ = nullptr;
    body.world_ = nullptr;
    std::erase_if(impl_->bodies, [b](const auto& p) { return p.get() == b; });
    impl_->structureDirty = true;
}

void PhysicsWorld::markChanged(RigidBody& body) {
    if (body.world_ != this || body.record_ == nullptr)
        return;
    body.record_->shapeDirty = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::place(RigidBody& body, const glm::vec3& position, const glm::quat& rotation) {
    if (body.world_ != this || body.record_ == nullptr)
        return;
    // The rotation is normalized because a quaternion of another length isn't a pure rotation.
    impl_->teleport(*body.record_, position, glm::normalize(rotation));
}

}  // namespace sw
