#include "engine/ui/placement.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

namespace sw::ui {

glm::vec2 Placement::toScreenPoint(glm::vec2 local) const {
    const glm::vec3 p = toScreen_ * glm::vec3(local, 1.0f);
    return {p.x, p.y};
}

std::optional<glm::vec2> Placement::toLocal(glm::vec2 screen) const {
    // Only the 2×2 part can be singular; the translation row is always invertible.
    const float det = toScreen_[0][0] * toScreen_[1][1] - toScreen_[1][0] * toScreen_[0][1];
    if (!std::isfinite(det) || std::abs(det) < 1e-12f)
        return std::nullopt;
    const glm::vec3 p = glm::inverse(toScreen_) * glm::vec3(screen, 1.0f);
    return glm::vec2(p.x, p.y);
}

bool Placement::contains(glm::vec2 screen) const {
    const auto local = toLocal(screen);
    if (!local)
        return false;
    // Half a thousandth of a unit of slack: the round trip through the inverse map must not lose
    // a point placed exactly on an edge.
    constexpr float kSlack = 5e-4f;
    return local->x >= rect_.min.x - kSlack && local->x <= rect_.max.x + kSlack &&
           local->y >= rect_.min.y - kSlack && local->y <= rect_.max.y + kSlack;
}

std::array<glm::vec2, 4> Placement::corners() const {
    return {toScreenPoint(rect_.min), toScreenPoint({rect_.max.x, rect_.min.y}), toScreenPoint(rect_.max),
            toScreenPoint({rect_.min.x, rect_.max.y})};
}

Rect Placement::bounds() const {
    const auto c = corners();
    Rect r{c[0], c[0]};
    for (const glm::vec2& p : c) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

float Placement::rotation() const {
    return glm::degrees(std::atan2(toScreen_[0][1], toScreen_[0][0]));
}

float Placement::pixelScale() const {
    return glm::length(glm::vec2(toScreen_[0][0], toScreen_[0][1]));
}

}  // namespace sw::ui
