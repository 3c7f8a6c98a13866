/*
 * Keeps a UI image over a world target. start fetches the image from the marker's own object, and
 * CheckOnScreen then decides each frame between hiding it and projecting the target through cam
 * into canvas units.
 */
#include "game/cameras/waypoint.h"

#include <glm/geometric.hpp>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

void waypoint::start() {
    iconImg = object().get<sw::ui::Image>();
}

void waypoint::update() {
    if (target != nullptr)
        CheckOnScreen();
}

void waypoint::CheckOnScreen() {
    if (cam == nullptr || iconImg == nullptr)
        return;
    const glm::vec3 from = cam->transform().position();
    const glm::vec3 to = target->transform().position();
    const glm::vec3 d = glm::normalize(to - from);
    // The test is negated so that NaN hides the marker too: normalize yields it when camera and
    // target are at the same point, and every comparison with NaN is false.
    if (!(glm::dot(d, cam->transform().forward()) > 0.0f)) {
        iconImg->setEnabled(false);
        return;
    }
    iconImg->setEnabled(true);
    const glm::vec3 screen = cam->worldToScreenPoint(to);
    object().transform().setPosition(screen);
    // The UI places elements by their rectangles, in the canvas's reference pixels: the marker's
    // rectangle is held at the screen's bottom-left corner and moved there.
    sw::ui::RectTransform& rect = iconImg->rect();
    rect.setAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    // A centred pivot puts the middle of the icon on the target, not its corner.
    rect.setPivot({0.5f, 0.5f});
    const sw::ui::Canvas* canvas = iconImg->canvas();
    const float scale =
        canvas != nullptr ? canvas->scaleFactor(glm::vec2(engine().graphics().screenSize())) : 1.0f;
    // Dividing by the canvas scale turns screen pixels into reference pixels: at a scale of 2, x
    // 800 becomes 400. Without a canvas the scale is 1 and the pixels are used as they are.
    rect.setAnchoredPosition(glm::vec2(screen) / scale);
}

void waypoint::describe(sw::Fields& f) const {
    f.add("iconImg", iconImg);
    f.add("target", target);
    f.add("cam", cam != nullptr ? &cam->object() : nullptr);
}

}  // namespace game
