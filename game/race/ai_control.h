#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"
#include "vehicle/control_mode.h"

namespace sw {
class SceneObject;
class VehicleController;
}  // namespace sw

namespace game {

// The race's vehicle set-up: creates the chosen vehicle at the start point, hands its driver the
// first node, publishes it and points the chase camera at it.
class AIControl : public sw::Behaviour {
  public:
    static AIControl* manage;
    /// The player's vehicle of the current race, from the set-up's start on.
    static sw::VehicleController* CurrentVehicle;

    sw::ControlMode controlMode = sw::ControlMode::Simple;
    sw::SceneObject* firstAINode = nullptr;
    sw::SceneObject* startPoint = nullptr;
    std::vector<sw::Template> CarsPrefabs;  ///< one per vehicle index, in the menu's order

    [[nodiscard]] const char* typeName() const override { return "AIControl"; }
    void describe(sw::Fields& f) const override;

  private:
    void awake() override;
    void start() override;
    void onDestroy() override;
};

}  // namespace game
