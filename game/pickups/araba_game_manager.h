#pragma once

#include "engine/core/behaviour.h"

namespace game {

// Marks a scene's game-manager object; it has no operations and does nothing.
class arabaGameManager : public sw::Behaviour {
  public:
    [[nodiscard]] const char* typeName() const override { return "arabaGameManager"; }
};

}  // namespace game
