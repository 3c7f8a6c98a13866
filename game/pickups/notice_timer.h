#pragma once

#include "engine/core/behaviour.h"

namespace game {

// Hides its own object after a delay of game time. It lives on a notice, so the hide still runs
// when whatever showed the notice (a pickup removed in the same frame) is long gone.
class NoticeTimer : public sw::Behaviour {
  public:
    /// Each call schedules its own hide; an earlier one still runs at its time.
    void hideAfter(float seconds);

    [[nodiscard]] const char* typeName() const override { return "NoticeTimer"; }
};

}  // namespace game
