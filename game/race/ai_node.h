#pragma once

#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"

namespace sw {
class SceneObject;
}

namespace game {

// One node of a track's node chain. Its position is the point drivers test against, its forward
// axis the direction of travel.
class AINode : public sw::Behaviour {
  public:
    struct NodeSetting {
        bool brakeing = false;  ///< a braking point
        void describe(sw::Fields& f) const;
    };

    sw::SceneObject* nextNode = nullptr;
    sw::SceneObject* previousNode = nullptr;
    NodeSetting nodeSetting;
    glm::vec4 GizmosColor{1.0f, 1.0f, 1.0f, 1.0f};

    [[nodiscard]] const char* typeName() const override { return "AINode"; }
    void describe(sw::Fields& f) const override;

    /// Turns the node to face its next node, as the track designer's aid leaves it.
    void faceNextNode();
    /// The colour of the node's marker in the debug overlay: red at braking points.
    [[nodiscard]] glm::vec4 markerColor() const;
};

}  // namespace game
