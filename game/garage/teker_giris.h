#pragma once

#include <array>

#include "engine/core/behaviour.h"

namespace sw {
class SceneObject;
}

namespace game {

// Shows the wheel set the player fitted ("takilanTeker") on a vehicle and hides the other five,
// once, when the vehicle starts. Wheel set m is the wheel shop's set m.
class tekerGiris : public sw::Behaviour {
  public:
    static constexpr int kSets = 6;
    static constexpr int kWheels = 4;

    /// teker[m − 1][w] is "teker" + m + wheel letter w (A … D): wheel w of set m on this vehicle.
    std::array<std::array<sw::SceneObject*, kWheels>, kSets> teker{};

    [[nodiscard]] const char* typeName() const override { return "tekerGiris"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override;
};

}  // namespace game
