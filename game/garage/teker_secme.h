#pragma once

#include <array>
#include <cstdint>

#include "engine/core/behaviour.h"

namespace sw {
class SceneObject;
}

namespace game {

// The wheel shop: six wheel sets previewed on three display cars at once, sets 2 … 6 bought for
// coins, and the one set fitted to the player's car in the race. Like the paint shop it keeps
// nothing of its own; every frame it rebuilds the panels, the locks and the visibility of all 72
// display wheels from the store.
class TekerSecme : public sw::Behaviour {
  public:
    static constexpr int kSets = 6;
    static constexpr int kCars = 3;
    static constexpr int kWheels = 4;             ///< A … D of one set on one car
    static constexpr std::int32_t kPrice = 2500;  ///< coins per set for sale
    using CarWheels = std::array<std::array<sw::SceneObject*, kWheels>, kSets>;  ///< [set − 1][A … D]

    sw::SceneObject* tekerBuyPanel = nullptr;
    sw::SceneObject* tekerSelectPanel = nullptr;          ///< the fit panel
    std::array<sw::SceneObject*, kSets - 1> tekerkili{};  ///< tekerkili[k − 1] ("tekerkilik") locks set k + 1
    sw::SceneObject* parayokaqq = nullptr;                ///< the no-money notice
    /// ateker[c − 1][m − 1][w] is "acteker" + m + wheel letter w: wheel w of set m on display car c.
    std::array<CarWheels, kCars> ateker{};

    /// Previews the set with stored index k (0 … 5); teker0 … teker5 are the set buttons' handlers.
    void teker(int index);
    void teker0() { teker(0); }
    void teker1() { teker(1); }
    void teker2() { teker(2); }
    void teker3() { teker(3); }
    void teker4() { teker(4); }
    void teker5() { teker(5); }
    /// Buys the previewed set for 2500 coins, or shows the no-money notice.
    void tekerBuy();
    /// Fits the previewed set.
    void tekerSelect();
    /// Makes the fitted set the previewed one again.
    void backTeker();

    [[nodiscard]] const char* typeName() const override { return "TekerSecme"; }
    void describe(sw::Fields& fields) const override;

  private:
    void update() override;
};

}  // namespace game
