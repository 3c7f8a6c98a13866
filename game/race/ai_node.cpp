/*
 * Holds a track node's links and braking flag, turns the node toward its successor and picks its
 * marker colour.
 */
#include "game/race/ai_node.h"

#include <glm/geometric.hpp>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"

namespace game {

void AINode::NodeSetting::describe(sw::Fields& f) const {
    f.add("brakeing", brakeing);
}

void AINode::describe(sw::Fields& f) const {
    f.add("nextNode", nextNode);
    f.add("previousNode", previousNode);
    f.nest("nodeSetting", nodeSetting);
    f.add("GizmosColor", GizmosColor);
}

void AINode::faceNextNode() {
    if (nextNode == nullptr)
        return;
    const glm::vec3 to = nextNode->transform().position() - transform().position();
    // A squared length below 1e-8 means the nodes are less than 0.0001 apart, too close to give a
    // direction, so the rotation stays as it is.
    if (glm::dot(to, to) < 1e-8f)
        return;
    transform().lookAt(nextNode->transform().position());
}

glm::vec4 AINode::markerColor() const {
    return nodeSetting.brakeing ? glm::vec4(1.0f, 0.0f, 0.0f, 1.0f) : GizmosColor;
}

}  // namespace game
