#pragma once

// The Bullet side of a PhysicsWorld. Only engine/physics includes this.

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_records.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_ray_index.h"

namespace sw {

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    static void preTick(btDynamicsWorld* w, btScalar seconds);

    physics_detail::BodyRecord* ownerBody(const Collider& c) const;
    void destroyColliderRecord(Collider& c);
    void createColliderRecord(Collider& c, physics_detail::BodyRecord* carrier);
    void setInWorld(physics_detail::ColliderRecord& r, bool in);
    void setInWorld(physics_detail::BodyRecord& b, bool in);
    void rebuildBody(physics_detail::BodyRecord& b, const std::vector<Collider*>& solid);

    // Brings the Bullet objects in line with the registered components after additions, removals
    // and changes.
    void resolve();

    void teleport(physics_detail::BodyRecord& b, const glm::vec3& position, const glm::quat& rotation);
    void show(physics_detail::BodyRecord& b, const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 originOf(const physics_detail::BodyRecord& b) const;

    // Step start: components switched on or off, statics and bodies moved by game code.
    void sync();
    void applyHeldForces();
    void writeBack();
    void deliverCollisions();

    PhysicsWorld& self;
    // A race has a few cars touching a handful of things: small pools do (Bullet allocates past
    // them when they run out), where the default 4096 of each would hold several megabytes.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    btDefaultCollisionConfiguration configuration{poolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<Collider*> colliders;
    /// In the order they were made; a destroyed one leaves an empty slot until a third of the
    /// slots are empty (a scene's teardown destroys them all, and finding each one was quadratic).
    std::vector<std::unique_ptr<physics_detail::ColliderRecord>> colliderRecords;
    std::size_t emptyRecordSlots = 0;
    /// The records of triggers carried by bodies, in the order of colliderRecords: they follow
    /// their body every step.
    std::vector<physics_detail::ColliderRecord*> carried;
    /// A static collider's object (watched) may have moved or been switched since the last step.
    /// A level has thousands of statics that never move: looking at each one every step was
    /// most of a race frame.
    bool staticsMoved = true;
    physics_detail::StaticRayIndex staticRays;
    std::vector<std::unique_ptr<physics_detail::BodyRecord>> bodies;
    std::vector<Collider*> changed;
    bool structureDirty = false;
    std::vector<PhysicsAction*> actions;
    physics_detail::ContactTracker contacts;
};

}  // namespace sw
