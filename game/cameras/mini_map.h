#pragma once

#include "engine/core/behaviour.h"

namespace sw {
class SceneObject;
}

namespace game {

// Keeps the minimap's top-down camera 25 m above the map plane over the player's vehicle, turned so
// that the vehicle's heading points up on the map.
class MiniMap : public sw::Behaviour {
  public:
    static constexpr float kHeight = 25.0f;  ///< m above the map plane

    sw::SceneObject* mapPlane = nullptr;       ///< only its height is used
    sw::SceneObject* miniMapCamera = nullptr;  ///< the top-down camera's object

    [[nodiscard]] const char* typeName() const override { return "MiniMap"; }
    void describe(sw::Fields& fields) const override;

  private:
    void update() override;
};

}  // namespace game
