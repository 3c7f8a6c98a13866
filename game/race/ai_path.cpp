#include "game/race/ai_path.h"

#include <string>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "game/race/ai_node.h"

namespace game {

void AIPath::describe(sw::Fields& f) const { f.add("pathColor", pathColor); }

void AIPath::linkNodes() {
    const auto& children = object().children();
    int i = 1;
    for (sw::SceneObject* child : children) {
        AINode* node = child->get<AINode>();
        if (node == nullptr) node = child->add<AINode>();
        node->GizmosColor = pathColor;
        if (child->name() != std::to_string(i)) child->setName(std::to_string(i));
        ++i;
    }
    // Names first, then links: a child's neighbours are found by the names just given.
    i = 1;
    for (sw::SceneObject* child : children) {
        AINode* node = child->get<AINode>();
        if (sw::SceneObject* next = object().findChild(std::to_string(i + 1))) node->nextNode = next;
        if (sw::SceneObject* previous = object().findChild(std::to_string(i - 1))) node->previousNode = previous;
        ++i;
    }
    for (sw::SceneObject* child : children) child->get<AINode>()->faceNextNode();
}

}  // namespace game
