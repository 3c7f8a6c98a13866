/*
 * Drives an orbit camera from three engine call-outs. Each passes its own slot to runSlot, which
 * runs the rotation or the picker if that helper is set to the slot. Apart from these, a repeating
 * probe records what stands straight ahead, and lateUpdate fades the last obstacle according to
 * whether the latest probe still met it.
 */
#include "game/cameras/my_camera.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/math/scalar.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"

namespace game {

void MyCamera::start() {
    // The period is read once, here.
    invokeRepeating([this] { check(); }, 1.0f, RaysCaster.refreshrate);
    Rotation.prepare(object());
}

void MyCamera::update() {
    runSlot(everyFrameOptions::EveryFrame);
}

void MyCamera::lateUpdate() {
    fadeObstacle();
    runSlot(everyFrameOptions::AfterEveryFrame);
}

void MyCamera::fixedUpdate() {
    runSlot(everyFrameOptions::EveryPhysicsStep);
}

void MyCamera::runSlot(everyFrameOptions slot) {
    // Rotation goes first, so when both share a slot a newly picked target reaches Move on the
    // slot's next run.
    if (Rotation.Frame == slot)
        Rotation.Move(object());
    if (RaysCaster.Frame == slot)
        RaysCaster.pick(object(), Rotation);
}

void MyCamera::check() {
    hit = RaysCaster.castray(object(), transform().position(), transform().forward());
    // Unlike hit, obstacle is kept once the view clears, because fadeObstacle still needs it to
    // fade the object back in.
    if (hit != nullptr && hit->tag() == "obstacle")
        obstacle = hit;
}

void MyCamera::fadeObstacle() {
    if (obstacle == nullptr)
        return;
    auto* renderer = obstacle->get<sw::render::MeshRenderer>();
    sw::render::Material* material = renderer != nullptr ? renderer->material() : nullptr;
    if (material == nullptr)
        return;
    // The direction changes only when the probe runs; the fade itself runs every frame.
    const float goal = obstacle == hit ? 0.0f : 1.0f;
    const float now = material->getFloat("_Transparency");
    // At 60 frames a second a step covers about 0.033 of the remaining gap, so the fade eases out
    // instead of ending at a set time.
    material->setFloat("_Transparency", sw::math::lerp(now, goal, 2.0f * engine().time().deltaTime()));
}

void MyCamera::describe(sw::Fields& f) const {
    f.nest("Rotation", Rotation);
    f.nest("RaysCaster", RaysCaster);
    f.add("hit", hit);
    f.add("obstacle", obstacle);
}

}  // namespace game
