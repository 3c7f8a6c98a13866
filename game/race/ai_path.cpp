/*
 * Prepares a track's nodes and turns them into a drivable path. linkNodes names and links the
 * children of one object; autopilotPath then needs only the nextNode links, which it follows from
 * a given node, collecting position, braking flag and bank.
 */
#include "game/race/ai_path.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "game/race/ai_node.h"

namespace game {

void AIPath::describe(sw::Fields& f) const {
    f.add("pathColor", pathColor);
}

void AIPath::linkNodes() {
    const auto& children = object().children();
    int i = 1;
    for (sw::SceneObject* child : children) {
        AINode* node = child->get<AINode>();
        if (node == nullptr)
            node = child->add<AINode>();
        node->GizmosColor = pathColor;
        if (child->name() != std::to_string(i))
            child->setName(std::to_string(i));
        ++i;
    }
    // Names first, then links: a child's neighbours are found by the names just given.
    i = 1;
    for (sw::SceneObject* child : children) {
        AINode* node = child->get<AINode>();
        // With 5 children the last one looks for "6", finds none and keeps the nextNode it had, so
        // a closing link set by the track data survives; the first one likewise keeps its
        // previousNode.
        if (sw::SceneObject* next = object().findChild(std::to_string(i + 1)))
            node->nextNode = next;
        if (sw::SceneObject* previous = object().findChild(std::to_string(i - 1)))
            node->previousNode = previous;
        ++i;
    }
    for (sw::SceneObject* child : children)
        child->get<AINode>()->faceNextNode();
}

sw::Autopilot::Path autopilotPath(sw::SceneObject* first) {
    sw::Autopilot::Path path;
    sw::SceneObject* node = first;
    // The limit ends chains that loop without returning to first, such as 1, 2, 3, 2, 3; those
    // stop at 100000 points and stay open. A null first gives an empty, open path.
    for (std::size_t guard = 0; node != nullptr && guard < 100000; ++guard) {
        const auto* n = node->get<AINode>();
        // A node leans with the road: its right-hand side dips where the road banks.
        const glm::vec3 right = node->transform().rotation() * glm::vec3(1, 0, 0);
        // A right axis with y = -0.1 gives a bank of about +0.1 rad. Rounding can push y just past
        // 1, where asin would return NaN, hence the clamp.
        const float bank = -std::asin(std::clamp(right.y, -1.0f, 1.0f));
        path.points.push_back({node->transform().position(), n != nullptr && n->nodeSetting.brakeing, bank});
        // An object without an AINode still adds its point, then ends the chain.
        node = n != nullptr ? n->nextNode : nullptr;
        if (node == first) {
            path.closed = true;
            break;
        }
    }
    return path;
}

}  // namespace game
