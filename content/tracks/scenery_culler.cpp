#include "content/tracks/scenery_culler.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"

namespace content {

void SceneryCuller::lateUpdate() {
    const sw::SceneObject* camera = scene().mainCamera();
    if (camera == nullptr)
        return;
    const glm::vec3 eye = camera->transform().position();
    const glm::vec2 at(eye.x, eye.z);
    for (const Cell& c : cells_) {
        const glm::vec2 nearest = glm::clamp(at, c.lo, c.hi);
        c.renderer->setEnabled(glm::distance(at, nearest) <= c.reach);
    }
}

}  // namespace content
