/*
 * Ties a collision shape to the physics world of its scene: waking adds it, refresh reports a
 * change, and destruction removes it. While world_ is null, refreshing and removing do nothing.
 */
#include "engine/physics/collider.h"

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"

namespace sw {

Collider::~Collider() {
    // Covers a collider deleted while world_ is still set, so the world is told before the object
    // is gone.
    if (world_ != nullptr)
        world_->remove(*this);
}

void Collider::awake() {
    sw::PhysicsWorld::of(scene()).add(*this);
}

void Collider::onDestroy() {
    if (world_ != nullptr)
        world_->remove(*this);
}

void Collider::refresh() {
    if (world_ != nullptr)
        world_->markChanged(*this);
}

void Collider::describe(Fields& f) const {
    if (const auto* box = std::get_if<Box>(&shape)) {
        f.add("shape", "Box");
        f.add("size", box->size);
    } else if (const auto* sphere = std::get_if<Sphere>(&shape)) {
        f.add("shape", "Sphere");
        f.add("radius", sphere->radius);
    } else if (const auto* mesh = std::get_if<Mesh>(&shape)) {
        f.add("shape", "Mesh");
        // A missing mesh counts as 0 triangles.
        f.add("triangles", static_cast<std::uint32_t>(mesh->mesh ? mesh->mesh->triangleCount() : 0));
    }
    f.add("center", center);
    f.add("isTrigger", isTrigger);
    f.add("friction", friction);
    f.add("restitution", restitution);
}

}  // namespace sw
