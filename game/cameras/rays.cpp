/*
 * Casts the two kinds of ray the orbit camera needs and keeps their latest results in shared
 * fields. castray probes along a given line, while pick turns a touch or press into a ray through
 * the main camera's screen and, if the object it meets passes matches, hands that object to the
 * orbit. Both write hit, so it tells about whichever ran last.
 */
#include "game/cameras/rays.h"

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "game/cameras/cam_rotation.h"

namespace game {
namespace {

constexpr float kUnlimited = 100000.0f;  ///< m: as far as any scene reaches
constexpr float kPickReach = 100.0f;     ///< m

}  // namespace

sw::SceneObject* Rays::castray(sw::SceneObject& camera, const glm::vec3& origin, const glm::vec3& direction) {
    hit = sw::PhysicsWorld::of(camera.scene()).rayCast(origin, direction, kUnlimited);
    if (!hit)
        return nullptr;
    hitted = hit->object;
    return hitted;
}

// The first two tests let one unset criterion, layer 0 or an empty tag, stand for any; with both
// set, the last line asks for both. With the defaults, only an object tagged "Player" on layer 8
// qualifies.
bool Rays::matches(const sw::SceneObject& object) const {
    if (layer == 0 && !Tag.empty() && object.tag() == Tag)
        return true;
    if (Tag.empty() && layer != 0 && object.layer() == layer)
        return true;
    return object.tag() == Tag && object.layer() == layer;
}

void Rays::pick(sw::SceneObject& camera, CamRotation& orbit) {
    sw::Scene& scene = camera.scene();
    const sw::Input& input = scene.engine().input();
    const bool touched = !input.touches().empty();
    const bool fire = input.mouseButtonPressed(0) || input.keyPressed(sw::Key::LeftCtrl);
    if (!touched && !fire)
        return;
    sw::SceneObject* viewObject = scene.mainCamera();
    auto* view = viewObject != nullptr ? viewObject->get<sw::render::Camera>() : nullptr;
    if (view == nullptr)
        return;
    // A touch takes precedence over the pointer, and only the first touch is used.
    const glm::vec2 at = touched ? input.touches().front().position : input.pointer();
    ray = view->screenPointToRay(at);
    hit = sw::PhysicsWorld::of(scene).rayCast(ray.origin, ray.direction, kPickReach);
    // Leaving out the present target keeps another tap on it from setting Arrange and starting the
    // fly-to again.
    if (hit && hit->object != nullptr && matches(*hit->object) && orbit.targetObject != hit->object) {
        orbit.targetObject = hit->object;
        orbit.Arrange = true;
    }
    // Unlike castray, a pick that meets nothing clears hitted.
    hitted = hit ? hit->object : nullptr;
}

void Rays::describe(sw::Fields& f) const {
    f.add("ray.origin", ray.origin);
    f.add("ray.direction", ray.direction);
    f.add("hit.object", hit ? hit->object : nullptr);
    if (hit) {
        f.add("hit.point", hit->point);
        f.add("hit.distance", hit->distance);
    }
    f.add("layer", layer);
    f.add("Tag", Tag);
    f.add("hitted", hitted);
    f.add("refreshrate", refreshrate);
    f.add("Frame", Frame);
}

}  // namespace game
