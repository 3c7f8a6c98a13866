#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace sw::ui {

// A small picture made of flat-coloured triangles, drawn in an image's rectangle in place of its
// quad (a shop item's icon drawn from the thing it stands for). Points are in 0 … 1 of the
// rectangle (u right, v up), three per triangle, drawn in order: later triangles cover earlier
// ones. The image's colour multiplies every point's.
struct Picture {
    struct Point {
        glm::vec2 uv{0.0f};
        glm::vec4 color{1.0f};
    };
    std::vector<Point> points;

    [[nodiscard]] std::size_t triangleCount() const { return points.size() / 3; }
};

}  // namespace sw::ui
