#pragma once

// Only engine/physics includes this.

#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/rigid_body.h"

namespace sw {
class SceneObject;
}

namespace sw::physics_detail {

// Remembers which trigger overlaps and body contacts were going on in the last sub-step, so that
// only the ones that begin are reported: as trigger entries, and as collisions to the bodies that
// listen for them.
class ContactTracker {
  public:
    using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;

    struct PendingCollision {
        RigidBody* body;
        RigidBody::Collision collision;
    };

    // After a sub-step: trigger overlaps and body contacts that began in it.
    void scan(const btCollisionDispatcher& dispatcher);
    // An object that leaves the world takes its pairs along; should it come back, they begin anew.
    void purge(const btCollisionObject* o);
    void dropCollisions(const RigidBody* body);

    [[nodiscard]] std::vector<std::pair<SceneObject*, SceneObject*>> takeTriggerEntries();
    [[nodiscard]] std::vector<PendingCollision> takeCollisions();

  private:
    std::vector<Pair> triggerPairs_;  ///< overlapping in the last sub-step
    std::vector<Pair> contactPairs_;
    std::vector<std::pair<SceneObject*, SceneObject*>> triggerEntries_;
    std::vector<PendingCollision> collisions_;
};

}  // namespace sw::physics_detail
