#pragma once

#include "engine/core/behaviour.h"

namespace sw {
class SceneObject;
}

namespace game {

// Offers the race's nitro control only once nitro is bought in the menu. The boost itself is the
// vehicle's; the control only feeds its nitro input.
class nitroac : public sw::Behaviour {
  public:
    sw::SceneObject* nitrobutton = nullptr;  ///< the nitro control

    [[nodiscard]] const char* typeName() const override { return "nitroac"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override;
};

}  // namespace game
