#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"

namespace game {

// The bonus offer's two buttons: take the bonus (2999 coins) or pass. Either way the game, held
// while the offer showed, runs on at normal speed.
class parabuldun : public sw::Behaviour {
  public:
    static constexpr std::int32_t kBonus = 2999;  ///< coins

    void cokparaal();
    void pasgec();

    [[nodiscard]] const char* typeName() const override { return "parabuldun"; }
};

}  // namespace game
