/*
 * Recomputes the camera's viewport from the current screen size and the settings, at start and
 * again each late update, so a resized window is picked up without any event.
 */
#include "content/hud/square_viewport.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "engine/ui/rect_transform.h"

namespace content {

void SquareViewport::fit() {
    if (camera == nullptr)
        return;
    const glm::vec2 screen(engine().graphics().screenSize());
    const float h = std::clamp(settings.height, 0.05f, 1.0f);
    // Width is a fraction of the screen's width, hence the aspect ratio: on 1280 × 720, 0.2578 ×
    // 720 / 1280 gives 0.145, which is 186 px both ways.
    const float w = std::min(1.0f, h * screen.y / screen.x);
    // The lower bound w keeps the left edge, right - w, from going below zero.
    const float right = std::clamp(settings.right, w, 1.0f);
    const float y = std::clamp(settings.centreY - h * 0.5f, 0.0f, 1.0f - h);
    camera->viewport = {right - w, y, w, h};
    if (centreMarker != nullptr) {
        const glm::vec2 centre{right - w * 0.5f, y + h * 0.5f};
        centreMarker->setAnchors(centre, centre);
    }
}

void SquareViewport::describe(sw::Fields& f) const {
    f.add("settings.height", settings.height);
    f.add("settings.right", settings.right);
    f.add("settings.centreY", settings.centreY);
    f.add("camera", camera != nullptr ? &camera->object() : nullptr);
}

}  // namespace content
