#pragma once

namespace sw {
class Scene;
class SceneObject;
}  // namespace sw

namespace content {

/// The race's minimap (a round top-down view over the player's car, in the HUD's right-hand corner)
/// and a marker over `markerTarget` (the finish), shown while it lies ahead of the race camera.
void buildRaceMap(sw::Scene& scene, sw::SceneObject* markerTarget);

}  // namespace content
