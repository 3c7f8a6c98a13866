#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"

namespace sw::ui {

class Button;

// Lets the system's back key (Escape on a desktop, the back key of a phone) press the button on its
// object, as a tap on it would. On the frame the key goes down, of all the buttons that carry one,
// only the top-most that a tap on its centre would reach is pressed: a notice over a panel takes
// the key before the panel's own BACK, and a hidden or covered one never answers. One press of the
// key presses one button, even when that button shows another with a BackKey.
class BackKey : public Behaviour {
  public:
    [[nodiscard]] const char* typeName() const override { return "BackKey"; }

  private:
    void update() override;
    /// The button the back key presses now, or nullptr.
    [[nodiscard]] Button* target() const;

    std::uint64_t answered_ = 0;  ///< the frame whose key press some BackKey answered, plus one
};

}  // namespace sw::ui
