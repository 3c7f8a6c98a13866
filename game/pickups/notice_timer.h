#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"

namespace game {

// Hides its own object after a delay of game time. It lives on a notice, so the hide still runs
// when whatever showed the notice (a pickup removed in the same frame) is long gone.
class NoticeTimer : public sw::Behaviour {
  public:
    /// Each call schedules its own hide; an earlier one still runs at its time.
    void hideAfter(float seconds);

    std::int32_t pending = 0;  ///< hides scheduled and not yet run

    [[nodiscard]] const char* typeName() const override { return "NoticeTimer"; }
    void describe(sw::Fields& fields) const override;
};

}  // namespace game
