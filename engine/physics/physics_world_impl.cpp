/*
 * Keeps Bullet's collision objects in line with the registered colliders and bodies, and carries
 * poses both ways between transforms and Bullet. resolve() sorts the colliders: one without a body
 * becomes a static object, a trigger under a body a kinematic object carried along, and a solid
 * one under a body a child of that body's compound shape. sync() calls resolve() before it looks
 * at poses, since it works on the records made there. writeBack() publishes the simulated poses,
 * and the shown pose it leaves is what the next sync() compares with to notice a move by game
 * code.
 */
#include "engine/physics/physics_world_impl.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/physics_action.h"
#include "engine/physics/rigid_body.h"

namespace sw {

using namespace physics_detail;

PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : self(owner) {
    // The last argument asks for the callback before each internal sub-step, so a force that an
    // action applies acts in that same sub-step.
    world.setInternalTickCallback(&Impl::preTick, this, true);
    // Statics are placed explicitly when they move; only moving bodies need new bounds each step.
    world.setForceUpdateAllAabbs(false);
}

// Members go in reverse order of declaration, so the records would be freed before the Bullet
// world that points at their objects; each object is therefore taken out of the world first.
PhysicsWorld::Impl::~Impl() {
    for (auto& r : colliderRecords) {
        if (r == nullptr)
            continue;
        if (r->inWorld)
            world.removeCollisionObject(r->object.get());
        if (r->carrier == nullptr)
            r->collider->object().unwatch();
        r->collider->record_ = nullptr;
        r->collider->world_ = nullptr;
    }
    for (Collider* c : colliders)
        c->world_ = nullptr;
    for (auto& b : bodies) {
        if (b->inWorld)
            world.removeRigidBody(b->rb.get());
        b->body->record_ = nullptr;
        b->body->world_ = nullptr;
    }
}

void PhysicsWorld::Impl::preTick(btDynamicsWorld* w, btScalar seconds) {
    auto* impl = static_cast<Impl*>(w->getWorldUserInfo());
    // A copy: an action may remove itself.
    const std::vector<PhysicsAction*> list = impl->actions;
    for (PhysicsAction* a : list) {
        // An action removed by an earlier one in the same sub-step is skipped; one added meanwhile
        // is not in the copy and has to wait.
        if (std::find(impl->actions.begin(), impl->actions.end(), a) != impl->actions.end()) {
            a->stepAction(impl->self, seconds);
        }
    }
}

BodyRecord* PhysicsWorld::Impl::ownerBody(const Collider& c) const {
    for (const SceneObject* o = &c.object(); o != nullptr; o = o->parent()) {
        if (auto* rb = o->get<RigidBody>(); rb != nullptr && rb->record_ != nullptr)
            return rb->record_;
    }
    return nullptr;
}

// Order matters: the ray index, the world, the contact tracker and the carried list let go before
// the slot is reset, because the reset frees the record with its Bullet object.
void PhysicsWorld::Impl::destroyColliderRecord(Collider& c) {
    ColliderRecord* r = c.record_;
    if (r == nullptr)
        return;
    staticRays.remove(*r);
    if (r->inWorld)
        world.removeCollisionObject(r->object.get());
    contacts.purge(r->object.get());
    if (r->carrier == nullptr) {
        c.object().unwatch();
    } else {
        std::erase(carried, r);
    }
    c.record_ = nullptr;
    colliderRecords[r->slot].reset();
    // Compacts once more than a third of the slots are empty: with 9 slots the third removal gives
    // 9 > 9 and leaves the holes, the fourth gives 12 > 9 and closes them. Slots are then
    // renumbered, since a record is found by its index.
    if (++emptyRecordSlots * 3 > colliderRecords.size()) {
        // The rest keep their order: the full static pass walks them in it.
        std::erase(colliderRecords, nullptr);
        for (std::size_t i = 0; i < colliderRecords.size(); ++i)
            colliderRecords[i]->slot = i;
        emptyRecordSlots = 0;
    }
}

void PhysicsWorld::Impl::createColliderRecord(Collider& c, BodyRecord* carrier) {
    auto r = std::make_unique<ColliderRecord>();
    const Transform& t = c.object().transform();
    r->position = t.position();
    r->rotation = t.rotation();
    r->scale = t.lossyScale();
    // Nothing is registered yet at this point, so a collider whose shape cannot be built just
    // stays without a record, and the next resolve() with work tries it again.
    if (!buildShape(r->shape, c, r->scale, false))
        return;
    r->collider = &c;
    r->carrier = carrier;
    r->entry = Entry{&c.object(), &c, carrier, c.isTrigger};
    r->object = std::make_unique<btCollisionObject>();
    r->object->setCollisionShape(r->shape.shape.get());
    // The entry sits inside the heap-allocated record, so its address still holds after the
    // unique_ptr moves into the vector and when the vector grows.
    r->object->setUserPointer(&r->entry);
    r->object->setFriction(c.friction);
    r->object->setRestitution(c.restitution);
    r->object->setWorldTransform(colliderTransform(c));
    int flags = r->object->getCollisionFlags();
    if (c.isTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // resolve() passes a carrier only for a trigger under a body. The trigger must ignore that
    // body, or it would keep overlapping its own carrier.
    if (carrier != nullptr) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        r->object->setIgnoreCollisionCheck(carrier->rb.get(), true);
        r->object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        r->object->forceActivationState(ISLAND_SLEEPING);
    }
    r->object->setCollisionFlags(flags);
    c.record_ = r.get();
    ColliderRecord& placed = *r;
    if (carrier == nullptr) {
        c.object().watch();
    } else {
        carried.push_back(r.get());
    }
    r->slot = colliderRecords.size();
    colliderRecords.push_back(std::move(r));
    setInWorld(placed, c.isActiveAndEnabled() && (carrier == nullptr || carrier->inWorld));
}

void PhysicsWorld::Impl::setInWorld(ColliderRecord& r, bool in) {
    if (r.inWorld == in)
        return;
    if (in) {
        if (r.carrier != nullptr) {
            world.addCollisionObject(r.object.get(), btBroadphaseProxy::KinematicFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::KinematicFilter);
        } else {
            // Into the broadphase only, as the world's own add would put it there, but left out of
            // the world's object list: Bullet walks that list several times a step (bounds,
            // islands, kinematic states) and a static needs none of it. Removal works as for any
            // object (the world finds it in no list slot).
            btCollisionObject& o = *r.object;
            btVector3 low;
            btVector3 high;
            o.getCollisionShape()->getAabb(o.getWorldTransform(), low, high);
            // With only statics about (a level going in) there is no pair to find, statics never
            // pairing with each other: the broadphase is spared the search for them.
            const bool deferred = broadphase.m_deferedcollide;
            // Statics are not in the world's object list, so this count stays zero however many go
            // in, until a body or carried trigger is added.
            broadphase.m_deferedcollide = deferred || world.getNumCollisionObjects() == 0;
            o.setBroadphaseHandle(broadphase.createProxy(
                low, high, o.getCollisionShape()->getShapeType(), &o, btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter, &dispatcher));
            broadphase.m_deferedcollide = deferred;
            staticRays.add(r);
        }
    } else {
        staticRays.remove(r);
        world.removeCollisionObject(r.object.get());
    }
    r.inWorld = in;
}

void PhysicsWorld::Impl::setInWorld(BodyRecord& b, bool in) {
    if (b.inWorld == in)
        return;
    if (in) {
        world.addRigidBody(b.rb.get());
    } else {
        world.removeRigidBody(b.rb.get());
    }
    b.inWorld = in;
}

void PhysicsWorld::Impl::rebuildBody(BodyRecord& b, const std::vector<Collider*>& solid) {
    setInWorld(b, false);
    RigidBody& body = *b.body;
    const Transform& t = body.object().transform();
    const glm::vec3 bodyPosition = t.position();
    const glm::quat bodyRotation = t.rotation();
    const glm::quat toBody = glm::inverse(bodyRotation);

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solid.size()));
    std::vector<ShapeData> children;
    std::vector<Collider*> used;
    for (Collider* c : solid) {
        ShapeData sd;
        const Transform& ct = c->object().transform();
        if (!buildShape(sd, *c, ct.lossyScale(), true))
            continue;
        // Bullet puts a body's origin at its centre of mass, so child poses are measured from
        // there, in the body's frame. For an unrotated body at (10, 0, 0) with centerOfMass (0,
        // -0.5, 0), a collider centre at world (10, 1, 2) gives (0, 1.5, 2).
        const glm::vec3 relative = toBody * (ct.transformPoint(c->center) - bodyPosition) - body.centerOfMass;
        compound->addChildShape(poseOf(toBody * ct.rotation(), relative), sd.shape.get());
        children.push_back(std::move(sd));
        used.push_back(c);
    }

    float mass = body.mass;
    // Written as a negation so that NaN fails too. The substitute goes to Bullet only; body.mass
    // keeps its value.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        log::error("rigid body on \"" + body.object().name() +
                   "\": mass must be a positive number; 1 kg is used");
        mass = 1.0f;
    }
    btVector3 inertia(1, 1, 1);
    // An inertia set on the body counts only if its three components are finite and positive;
    // otherwise the shapes decide. Without shapes each axis gets a tenth of the mass, 2 for 20 kg.
    if (body.inertia && isFinite(*body.inertia) &&
        glm::all(glm::greaterThan(*body.inertia, glm::vec3(0.0f)))) {
        inertia = toBt(*body.inertia);
    } else if (!children.empty()) {
        compound->calculateLocalInertia(mass, inertia);
    } else {
        inertia = btVector3(1, 1, 1) * (0.1f * mass);
    }
    // Keep the object where it is when the centre of mass moves within it.
    const btTransform& was = b.rb->getWorldTransform();
    const glm::quat q = toGlm(was.getRotation());
    // The old offset leads back to the object's origin, the new one on to the new centre.
    // Unrotated, with the centre at height 2 and the offset's y going from -0.5 to -0.3, the
    // origin is at 2.5 and the new centre at 2.2.
    const glm::vec3 origin = toGlm(was.getOrigin()) - q * b.centerOfMass;
    b.centerOfMass = body.centerOfMass;
    const btTransform com = poseOf(q, origin + q * b.centerOfMass);
    b.rb->setWorldTransform(com);
    b.rb->setInterpolationWorldTransform(com);
    b.rb->setCollisionShape(compound.get());
    b.rb->setMassProps(mass, inertia);
    // setMassProps takes the inertia in the body's own frame; the world-frame tensor has to be
    // recomputed from it and the rotation.
    b.rb->updateInertiaTensor();
    b.rb->setDamping(std::clamp(body.linearDamping, 0.0f, 1.0f), std::clamp(body.angularDamping, 0.0f, 1.0f));
    // Bullet keeps one friction and one restitution per body, so the first usable collider decides
    // for the whole compound.
    if (!used.empty()) {
        b.rb->setFriction(used.front()->friction);
        b.rb->setRestitution(used.front()->restitution);
    }
    if (b.rb->getActivationState() != ISLAND_SLEEPING) {
        b.rb->forceActivationState(body.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    }
    // The old shapes go only after the body points at the new ones.
    b.compound = std::move(compound);
    b.children = std::move(children);
    b.colliders = std::move(used);
    b.shapeDirty = false;
    setInWorld(b, body.isActiveAndEnabled() && !b.colliders.empty());
}

void PhysicsWorld::Impl::resolve() {
    if (!structureDirty)
        return;
    structureDirty = false;
    std::unordered_map<BodyRecord*, std::vector<Collider*>> solid;
    for (auto& b : bodies)
        solid[b.get()];
    for (Collider* c : colliders) {
        BodyRecord* owner = ownerBody(*c);
        const bool changedNow = std::find(changed.begin(), changed.end(), c) != changed.end();
        if (owner == nullptr || c->isTrigger) {
            if (c->record_ != nullptr && (changedNow || c->record_->carrier != owner))
                destroyColliderRecord(*c);
            if (c->record_ == nullptr)
                createColliderRecord(*c, owner);
        } else {
            // A collider that had its own object gives it up here, or it would exist twice, alone
            // and in the compound.
            if (c->record_ != nullptr)
                destroyColliderRecord(*c);
            solid[owner].push_back(c);
            if (changedNow)
                owner->shapeDirty = true;
        }
    }
    changed.clear();
    for (auto& b : bodies) {
        const auto& list = solid[b.get()];
        // Comparing the lists by pointer and order also catches colliders that joined or left the
        // body without being marked as changed.
        if (b->shapeDirty || list != b->colliders)
            rebuildBody(*b, list);
    }
}

void PhysicsWorld::Impl::teleport(BodyRecord& b, const glm::vec3& position, const glm::quat& rotation) {
    const btTransform com = poseOf(rotation, position + rotation * b.centerOfMass);
    b.rb->setWorldTransform(com);
    b.rb->setInterpolationWorldTransform(com);
    b.rb->forceActivationState(b.body->canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    b.rb->setDeactivationTime(0);
    if (b.inWorld)
        world.updateSingleAabb(b.rb.get());
    // Both ends of the blend get the new pose, so the drawn object jumps there instead of sliding
    // over from the old place.
    b.previousPosition = b.currentPosition = position;
    b.previousRotation = b.currentRotation = rotation;
    show(b, position, rotation);
    ++b.body->placements_;
}

// sync() takes a difference between the transform and the shown pose for a move by game code. Were
// the passed values remembered instead, rounding in the transform could teleport the body at every
// step.
void PhysicsWorld::Impl::show(BodyRecord& b, const glm::vec3& position, const glm::quat& rotation) {
    Transform& t = b.body->object().transform();
    t.setPosition(position);
    t.setRotation(rotation);
    // Read back, so that the next step's comparison sees exactly what was stored.
    b.shownPosition = t.position();
    b.shownRotation = t.rotation();
}

glm::vec3 PhysicsWorld::Impl::originOf(const BodyRecord& b) const {
    const btTransform& com = b.rb->getWorldTransform();
    return toGlm(com.getOrigin()) - toGlm(com.getRotation()) * b.centerOfMass;
}

void PhysicsWorld::Impl::sync() {
    resolve();
    bool rescaled = false;
    if (!staticsMoved) {
        for (ColliderRecord* r : carried)
            setInWorld(*r, r->collider->isActiveAndEnabled() && r->carrier->inWorld);
    } else {
        staticsMoved = false;
        for (auto& r : colliderRecords) {
            if (r == nullptr)
                continue;
            if (r->carrier != nullptr) {
                setInWorld(*r, r->collider->isActiveAndEnabled() && r->carrier->inWorld);
                continue;
            }
            setInWorld(*r, r->collider->isActiveAndEnabled());
            // A static that is switched off keeps its old recorded pose, so a move made meanwhile
            // is noticed in the pass that brings it back.
            if (!r->inWorld)
                continue;
            const Transform& t = r->collider->object().transform();
            const glm::vec3 p = t.position();
            const glm::quat q = t.rotation();
            if (p == r->position && q == r->rotation)
                continue;
            if (t.lossyScale() != r->scale) {
                // The shape is built for one scale, so the collider must be remade. That waits
                // until after the loop, because destroying a record may compact the vector being
                // walked.
                changed.push_back(r->collider);
                structureDirty = rescaled = true;
                continue;
            }
            r->position = p;
            r->rotation = q;
            r->object->setWorldTransform(colliderTransform(*r->collider));
            world.updateSingleAabb(r->object.get());
            staticRays.moved(*r);
        }
    }
    if (rescaled)
        resolve();
    for (auto& b : bodies) {
        setInWorld(*b, b->body->isActiveAndEnabled() && !b->colliders.empty());
        if (!b->inWorld)
            continue;
        const Transform& t = b->body->object().transform();
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        // Game code moved the object, so the body follows. A pose that is not finite is kept from
        // Bullet and overwritten with the last stored one.
        if (p != b->shownPosition || q != b->shownRotation) {
            if (isFinite(p) && isFinite(q)) {
                teleport(*b, p, glm::normalize(q));
            } else {
                show(*b, b->currentPosition, b->currentRotation);
            }
        }
        // A contact may have woken a body that must not sleep on its own into the ordinary state.
        if (!b->body->canSleep && b->rb->getActivationState() == ACTIVE_TAG) {
            b->rb->forceActivationState(DISABLE_DEACTIVATION);
        }
    }
}

// Held force and torque stay set until writeBack() clears them. activate() is needed because
// applying a force does not wake a sleeping body in Bullet.
void PhysicsWorld::Impl::applyHeldForces() {
    for (auto& b : bodies) {
        if (!b->inWorld || (b->force == glm::vec3(0.0f) && b->torque == glm::vec3(0.0f)))
            continue;
        b->rb->applyCentralForce(toBt(b->force));
        b->rb->applyTorque(toBt(b->torque));
        b->rb->activate();
    }
}

void PhysicsWorld::Impl::writeBack() {
    for (auto& b : bodies) {
        if (!b->inWorld)
            continue;
        const glm::vec3 p = originOf(*b);
        const glm::quat q = toGlm(b->rb->getWorldTransform().getRotation());
        b->previousPosition = b->currentPosition;
        b->previousRotation = b->currentRotation;
        b->currentPosition = p;
        b->currentRotation = q;
        show(*b, p, q);
        b->force = b->torque = glm::vec3(0.0f);
    }
    // Comes after the bodies, because a carried trigger takes its pose from transforms that the
    // loop above has just moved.
    for (ColliderRecord* r : carried) {
        if (!r->inWorld)
            continue;
        r->object->setWorldTransform(colliderTransform(*r->collider));
        world.updateSingleAabb(r->object.get());
    }
}

void PhysicsWorld::Impl::deliverCollisions() {
    // The reports are taken out first and the body list is searched anew for each, since a
    // callback may remove bodies. The search compares pointers only, so a body already gone is not
    // read.
    const std::vector<ContactTracker::PendingCollision> list = contacts.takeCollisions();
    for (const auto& c : list) {
        // A report is delivered only while the body is still in this world.
        if (std::none_of(bodies.begin(), bodies.end(), [&](const auto& b) { return b->body == c.body; }))
            continue;
        if (c.body->onCollision)
            c.body->onCollision(c.collision);
    }
}

}  // namespace sw
