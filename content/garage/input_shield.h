#pragma once

#include "engine/core/behaviour.h"

namespace sw::ui {
class Image;
}

namespace content {

// Keeps fingers and the back key off the menu while a fade covers it: the fade to a race darkens
// the screen for a second before the loading screen, and a tap (or Escape) then must not open
// another panel under it. The image takes presses only while it shows at all.
class InputShield : public sw::Behaviour {
  public:
    sw::ui::Image* cover = nullptr;

    [[nodiscard]] const char* typeName() const override { return "InputShield"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override { lateUpdate(); }
    void lateUpdate() override;
};

}  // namespace content
