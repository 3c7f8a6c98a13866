#pragma once

#include "engine/core/behaviour.h"

namespace sw::ui {
class Button;
}

namespace content {

// Feeds the race HUD's on-screen pedals and steering buttons to the player's vehicle: while a
// finger holds one, the matching on-screen control is held. A control without a button here is
// left to whoever else sets it.
class TouchControls : public sw::Behaviour {
  public:
    sw::ui::Button* throttle = nullptr;
    sw::ui::Button* brake = nullptr;
    sw::ui::Button* left = nullptr;
    sw::ui::Button* right = nullptr;
    sw::ui::Button* handbrake = nullptr;
    sw::ui::Button* nitro = nullptr;
    // The tilt panel's own pedals, held in the same way.
    sw::ui::Button* tiltThrottle = nullptr;
    sw::ui::Button* tiltBrake = nullptr;
    sw::ui::Button* tiltHandbrake = nullptr;

    [[nodiscard]] const char* typeName() const override { return "TouchControls"; }
    void describe(sw::Fields& f) const override;

  private:
    // Both call-outs write: the physics steps of a frame then see the buttons as the UI took them
    // at the frame's start, and a frame without steps (a pause) still shows the vehicle the truth.
    void fixedUpdate() override { feed(); }
    void update() override { feed(); }
    void feed();
};

}  // namespace content
