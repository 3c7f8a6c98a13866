/*
 * Gives an object's mesh renderer a new shared material, with the null checks kept here so that
 * callers can pass unset fields.
 */
#include "game/garage/main_material.h"

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void paintMainMaterial(sw::SceneObject* object, sw::render::Material* material) {
    if (object == nullptr || material == nullptr)
        return;
    if (auto* renderer = object->get<sw::render::MeshRenderer>())
        renderer->setSharedMaterial(material);
}

}  // namespace game
