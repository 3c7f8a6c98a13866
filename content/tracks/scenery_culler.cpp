#include "content/tracks/scenery_culler.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"

namespace content {
namespace {

/// m kept in hand before a cell is looked at again.
constexpr double kGuard = 0.05;

}  // namespace

void SceneryCuller::lateUpdate() {
    const sw::SceneObject* camera = scene().mainCamera();
    if (camera == nullptr)
        return;
    const glm::vec3 eye = camera->transform().position();
    const glm::vec2 at(eye.x, eye.z);
    const glm::dvec2 here(at);
    if (placed_)
        odometer_ += glm::distance(here, last_);
    last_ = here;
    placed_ = true;
    if (choices_.size() != cells_.size())
        choices_.assign(cells_.size(), Choice{});
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const Cell& c = cells_[i];
        Choice& choice = choices_[i];
        if (odometer_ < choice.until) {
            // Someone else may have switched it: it is put back as every frame did.
            if (c.renderer->enabled() != choice.shown)
                c.renderer->setEnabled(choice.shown);
            continue;
        }
        const glm::vec2 nearest = glm::clamp(at, c.lo, c.hi);
        const float distance = glm::distance(at, nearest);
        choice.shown = distance <= c.reach;
        c.renderer->setEnabled(choice.shown);
        // The distance to a box changes no faster than the camera moves; the guard is far more
        // than the rounding in the distance.
        choice.until = odometer_ + std::abs(static_cast<double>(distance) - c.reach) - kGuard;
    }
}

}  // namespace content
