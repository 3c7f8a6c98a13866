#pragma once

#include <glm/vec4.hpp>

#include "engine/math/scalar.h"
#include "engine/ui/null_safe.h"

// What the race controller's files share: the colours its labels take and its timers' step.
namespace game::game_ui_look {

using sw::ui::objectOf;
using sw::ui::setColor;
using sw::ui::setText;
using sw::ui::show;

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr glm::vec4 kDimmed{1.0f, 1.0f, 1.0f, 0.2f};

/// A timer moved toward 0 by the frame's time. Sixty frames of 1/60 s leave a float crumb of a
/// second's timer behind; a step must still end in the frame that reaches its second.
inline float runDown(float timer, float dt) {
    constexpr float kSlack = 1e-5f;  // s, far below any frame time
    const float left = sw::math::moveTowards(timer, 0.0f, dt);
    return left <= kSlack ? 0.0f : left;
}

}  // namespace game::game_ui_look
