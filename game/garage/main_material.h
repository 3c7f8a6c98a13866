#pragma once

namespace sw {
class SceneObject;
namespace render {
class Material;
}
}  // namespace sw

namespace game {

/// Replaces the main material of the mesh renderer on `object` with `material`. A missing object,
/// an object without a renderer or a missing material leaves everything as it was.
void paintMainMaterial(sw::SceneObject* object, sw::render::Material* material);

}  // namespace game
