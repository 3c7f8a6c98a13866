/*
 * Numbers the nodes of a linked chain, then advances a single counter as they are passed in
 * sequence, and compares it with the node nearest the finish to decide whether a lap is complete.
 * start() has to run first, as it builds the numbering and clears the counter.
 */
#include "game/race/lap_progress.h"

#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "game/race/ai_node.h"

namespace game {

void LapProgress::start(sw::SceneObject* firstNode) {
    order_.clear();
    reached_ = 0;
    sw::SceneObject* node = firstNode;
    // The contains test ends the walk on a closed loop: A, B, C linking back to A get 0, 1 and 2.
    for (int i = 0; node != nullptr && !order_.contains(node); ++i) {
        order_[node] = i;
        const AINode* n = node->get<AINode>();
        node = n != nullptr ? n->nextNode : nullptr;
    }
}

void LapProgress::passed(const sw::SceneObject* node, const glm::vec3& front) {
    const auto it = order_.find(node);
    // With reached_ at 4, only node 5 counts; passing 4 again or jumping to 6 changes nothing.
    if (it == order_.end() || it->second != reached_ + 1)
        return;
    if (glm::distance(node->transform().position(), front) > kPassRadius)
        return;
    reached_ = it->second;
}

bool LapProgress::lapDriven(const glm::vec3& finishAt) const {
    if (order_.empty())
        return false;
    int finishIndex = 0;
    float nearest = std::numeric_limits<float>::infinity();
    for (const auto& [node, index] : order_) {
        const float d = glm::distance(node->transform().position(), finishAt);
        if (d < nearest) {
            nearest = d;
            finishIndex = index;
        }
    }
    // A finish at the first node (a loop's line at the start) asks for the whole chain.
    if (finishIndex == 0)
        finishIndex = static_cast<int>(order_.size()) - 1;
    // On a 12-node loop finishing at node 0, reached_ must be 11.
    return reached_ >= finishIndex;
}

}  // namespace game
