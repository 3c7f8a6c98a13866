#pragma once

#include "engine/core/behaviour.h"

namespace sw::ui {
class Image;
}

namespace content {

// A dark disc under the drift ring, shown only while the ring shows (its fill above zero), so the
// white score inside it reads over a bright sky and nothing is left on screen between slides.
class RingShade : public sw::Behaviour {
  public:
    sw::ui::Image* ring = nullptr;
    sw::ui::Image* shade = nullptr;

    [[nodiscard]] const char* typeName() const override { return "RingShade"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override { lateUpdate(); }
    void lateUpdate() override;
};

}  // namespace content
