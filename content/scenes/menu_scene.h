#pragma once

namespace sw {
class Scene;
}

namespace content {

void buildMenuScene(sw::Scene& scene);

}  // namespace content
