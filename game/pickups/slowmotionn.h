#pragma once

#include "engine/core/behaviour.h"

namespace sw {
class SceneObject;
}

namespace game {

// The race's slow-motion control: offered only once slow motion is unlocked in the menu; each press
// switches the game between normal speed and 0.55 speed, with no time limit and no cost.
// "slowmotionn" (and its flag "slowmotionnn") keep their extra letters: scenes and scripts use them.
class slowmotionn : public sw::Behaviour {
  public:
    static constexpr float kSlowScale = 0.55f;

    sw::SceneObject* slowmotionpaneli = nullptr;  ///< the slow-motion control
    bool slowmotionnn = false;                    ///< slow motion is on

    /// The control's handler.
    void slowmotion();

    [[nodiscard]] const char* typeName() const override { return "slowmotionn"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override;
    void update() override;
};

}  // namespace game
