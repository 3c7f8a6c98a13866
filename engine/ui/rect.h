#pragma once

#include <glm/vec2.hpp>

namespace sw::ui {

// An axis-aligned rectangle; y grows upwards, so `min` is the bottom-left corner.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    [[nodiscard]] glm::vec2 size() const { return max - min; }
    [[nodiscard]] glm::vec2 centre() const { return (min + max) * 0.5f; }
    /// Edges count as inside, so a finger on the border of two buttons hits the upper one.
    [[nodiscard]] bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    /// The point at (u, v) in 0 … 1 of the rectangle.
    [[nodiscard]] glm::vec2 at(glm::vec2 uv) const { return min + (max - min) * uv; }
};

}  // namespace sw::ui
