#pragma once

namespace sw {
class Scene;
}

namespace content {

/// Race level n (scene index n).
void buildRaceScene(sw::Scene& scene, int level);
void buildFreeDriveScene(sw::Scene& scene);

}  // namespace content
