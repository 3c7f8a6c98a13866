#pragma once

#include <vector>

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
};

}  // namespace content
