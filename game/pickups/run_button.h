#pragma once

#include "engine/core/behaviour.h"
#include "engine/input/input.h"

namespace game {

// Presses the button on its own object from a key: on the frame the key goes down, the button's
// click handlers run as a click would run them.
class RunButton : public sw::Behaviour {
  public:
    sw::Key keyPress = sw::Key::Unknown;

    [[nodiscard]] const char* typeName() const override { return "RunButton"; }
    void describe(sw::Fields& fields) const override;

  private:
    void update() override;
};

}  // namespace game
