#pragma once

#include <array>
#include <optional>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/ui/rect.h"

namespace sw::ui {

// Where a UI element ends up on the screen: its rectangle in its own units (origin at its pivot)
// and the 2D affine map from those units to screen pixels (origin bottom-left, y up). The map
// carries the canvas scale and every rotation and scale of the element and its parents.
class Placement {
  public:
    Placement() = default;
    Placement(Rect local, const glm::mat3& toScreen) : rect_(local), toScreen_(toScreen) {}

    [[nodiscard]] const Rect& rect() const { return rect_; }
    [[nodiscard]] const glm::mat3& toScreen() const { return toScreen_; }

    [[nodiscard]] glm::vec2 toScreenPoint(glm::vec2 local) const;
    /// The screen point in the element's units; nothing when the element is scaled to nothing.
    [[nodiscard]] std::optional<glm::vec2> toLocal(glm::vec2 screen) const;
    /// The point at (u, v) in 0 … 1 of the rectangle, in screen pixels.
    [[nodiscard]] glm::vec2 uvToScreen(glm::vec2 uv) const { return toScreenPoint(rect_.at(uv)); }

    [[nodiscard]] bool contains(glm::vec2 screen) const;
    [[nodiscard]] glm::vec2 centre() const { return toScreenPoint(rect_.centre()); }
    /// Bottom-left, bottom-right, top-right, top-left, in screen pixels.
    [[nodiscard]] std::array<glm::vec2, 4> corners() const;
    /// The smallest screen-aligned rectangle around the corners.
    [[nodiscard]] Rect bounds() const;
    /// Counter-clockwise turn of the element's x axis on the screen, in degrees (−180 … 180].
    [[nodiscard]] float rotation() const;
    /// Screen pixels per unit of the element along its x axis (canvas scale × every scale).
    [[nodiscard]] float pixelScale() const;

  private:
    Rect rect_;
    glm::mat3 toScreen_{1.0f};
};

}  // namespace sw::ui
