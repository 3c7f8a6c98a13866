#pragma once

namespace sw {

class PhysicsWorld;

// Work that must run inside every world sub-step, before gravity and contacts are solved: a
// vehicle's suspension and tyres. Velocity changes made here (impulses) are seen by the same
// sub-step's contact solver, so a car pushed into a wall is stopped by it in that sub-step.
class PhysicsAction {
  public:
    virtual ~PhysicsAction() = default;
    virtual void stepAction(PhysicsWorld& world, float seconds) = 0;
};

}  // namespace sw
