#pragma once

#include <glm/vec4.hpp>

#include "engine/ui/null_safe.h"

// What the menu controller's files share: its colours and the UI helpers.
namespace game::main_menu_look {

using sw::ui::objectOf;
using sw::ui::setBar;
using sw::ui::setText;
using sw::ui::show;

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kNoColor{0.0f, 0.0f, 0.0f, 0.0f};  ///< what readColor gives for "nothing stored"
constexpr glm::vec4 kDefaultSmoke{0.8f, 0.8f, 0.8f, 0.2f};
constexpr float kSmokeAlpha = 0.2f;
constexpr glm::vec4 kRestColor{0.7f, 0.7f, 0.7f,
                               1.0f};  ///< what erase-all leaves on the restorable materials

constexpr glm::vec4 kOpenLevel{0.3f, 0.3f, 0.3f, 1.0f};
constexpr glm::vec4 kLockedLevel{1.0f, 0.5f, 0.5f, 1.0f};

/// Random colour components run over 0 … 1.1, both ends included.
constexpr float kRandomColorMax = 1.1f;

}  // namespace game::main_menu_look
