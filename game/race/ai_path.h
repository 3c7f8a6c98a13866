#pragma once

#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "vehicle/autopilot.h"

namespace game {

// The parent of a track's nodes. When a track is built it numbers its children "1", "2", … in
// child order and links each node to its neighbours, as the track designer's aid does; the
// closing links of a loop are the track data's to give.
class AIPath : public sw::Behaviour {
  public:
    glm::vec4 pathColor{1.0f, 0.5f, 0.0f, 1.0f};

    [[nodiscard]] const char* typeName() const override { return "AIPath"; }
    void describe(sw::Fields& f) const override;

    /// Names, links and colours the child nodes (giving a child an AINode if it has none), then
    /// turns every node toward its next node.
    void linkNodes();
};

/// The chain from a node along its next nodes, as a path the autopilot can drive; closed when the
/// chain leads back to where it began.
sw::Autopilot::Path autopilotPath(sw::SceneObject* first);

}  // namespace game
