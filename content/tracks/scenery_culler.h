#pragma once

#include <vector>

#include <glm/ext/vector_double2.hpp>
#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"

namespace sw::render {
class MeshRenderer;
}

namespace content {

// Leaves out the scenery's cells that lie too far from the main camera to be made out through the
// haze: a tree 400 m off is a few pixels of fog colour, yet every one of its triangles would be
// transformed and set up. Only the drawing stops; the cells' colliders stay.
class SceneryCuller : public sw::Behaviour {
  public:
    struct Cell {
        sw::render::MeshRenderer* renderer = nullptr;
        glm::vec2 lo{0.0f}, hi{0.0f};  ///< the cell's extent on the ground, m
        float reach = 400.0f;          ///< m from the camera to the cell's nearest point at which it is drawn
    };

    void add(const Cell& cell) { cells_.push_back(cell); }
    [[nodiscard]] const std::vector<Cell>& cells() const { return cells_; }

    [[nodiscard]] const char* typeName() const override { return "SceneryCuller"; }

  private:
    // After the cameras have moved, before the frame is drawn.
    void lateUpdate() override;

    std::vector<Cell> cells_;
    // A cell's choice can change only once the camera has gone as far as the cell's distance lay
    // from its reach when last worked out: the camera's path so far is kept as an odometer, and
    // each cell notes the reading up to which its choice stands.
    struct Choice {
        double until = -1.0;  ///< odometer m
        bool shown = false;
    };
    std::vector<Choice> choices_;
    double odometer_ = 0.0;  ///< m the camera has moved over the ground
    glm::dvec2 last_{0.0};
    bool placed_ = false;  ///< last_ holds a camera position
};

}  // namespace content
