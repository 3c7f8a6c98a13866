#pragma once

#include "engine/core/behaviour.h"
#include "engine/input/input.h"

namespace game {

// A debug view of a track's node chain, on the path object: a sphere of radius 1 at each node (red
// at braking points, else the node's colour) and a line along the chain in the path's colour.
// A key switches it on and off.
class NodeChainOverlay : public sw::Behaviour {
  public:
    sw::Key toggleKey = sw::Key::F3;

    [[nodiscard]] const char* typeName() const override { return "NodeChainOverlay"; }
    void describe(sw::Fields& f) const override;
    [[nodiscard]] bool shown() const;
    void setShown(bool shown);

  private:
    void update() override;
    void build();

    sw::SceneObject* overlay_ = nullptr;
};

}  // namespace game
