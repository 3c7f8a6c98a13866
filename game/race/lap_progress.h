#pragma once

#include <unordered_map>

#include <glm/vec3.hpp>

namespace sw {
class SceneObject;
}

namespace game {

// How far round the node chain a car has honestly come: a node counts only when it is passed
// straight after the one before it, close to it, so that turning round on the grid, backing over
// the line, being put back just before it or cutting across the infield never makes a lap. The
// finish counts once every node up to the finish node has been passed in order.
class LapProgress {
  public:
    /// m from a node within which passing its plane counts: a car far off the road is cutting.
    static constexpr float kPassRadius = 15.0f;

    /// Numbers the chain from its first node along the links (the start of a race).
    void start(sw::SceneObject* firstNode);
    /// The front of the car has just passed this node's plane going forward.
    void passed(const sw::SceneObject* node, const glm::vec3& front);
    /// Every node from the first up to the chain's node nearest `finishAt` has been passed in order.
    [[nodiscard]] bool lapDriven(const glm::vec3& finishAt) const;
    /// Chain position of the furthest node passed in order (0: the first node, where the lap begins).
    [[nodiscard]] int reached() const { return reached_; }

  private:
    std::unordered_map<const sw::SceneObject*, int> order_;
    int reached_ = 0;
};

}  // namespace game
