/*
 * Turns a screen size into the scale and root rectangle of a UI tree. setSettings() corrects the
 * values first, so scaleFactor() can divide by the reference resolution and take logarithms, and
 * rootPlacement() builds on that scale.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace sw::ui {

Canvas::Canvas(const CanvasSettings& settings) {
    setSettings(settings);
}

const std::string& Canvas::name() const {
    return object().name();
}

void Canvas::setSettings(const CanvasSettings& settings) {
    settings_ = settings;
    // Written as a negated comparison so that NaN is rejected too.
    if (!(settings_.referenceResolution.x > 0.0f) || !(settings_.referenceResolution.y > 0.0f)) {
        log::warning("canvas reference resolution must be positive; using 1920×1080");
        settings_.referenceResolution = {1920.0f, 1080.0f};
    }
    settings_.matchWidthOrHeight = std::clamp(settings_.matchWidthOrHeight, 0.0f, 1.0f);
}

float Canvas::scaleFactor(glm::vec2 screen) const {
    // A screen without area gets scale 1, which also keeps the division in rootPlacement() away
    // from zero.
    if (!(screen.x > 0.0f) || !(screen.y > 0.0f))
        return 1.0f;
    // Blending the two ratios in log space treats doubling and halving alike.
    if (settings_.shrinkToFit) {
        return std::min(screen.x / settings_.referenceResolution.x,
                        screen.y / settings_.referenceResolution.y);
    }
    const float w = std::log2(screen.x / settings_.referenceResolution.x);
    const float h = std::log2(screen.y / settings_.referenceResolution.y);
    // A 3840×1080 screen on a 1920×1080 reference has w = 1 and h = 0; a match of 0.5 gives 2^0.5,
    // about 1.41.
    return std::exp2(w + (h - w) * settings_.matchWidthOrHeight);
}

Placement Canvas::rootPlacement(glm::vec2 screen) const {
    const float s = scaleFactor(screen);
    const glm::mat3 toScreen(glm::vec3(s, 0.0f, 0.0f), glm::vec3(0.0f, s, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    return {Rect{glm::vec2(0.0f), screen / s}, toScreen};
}

}  // namespace sw::ui
