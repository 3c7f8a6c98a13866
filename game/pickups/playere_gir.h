#pragma once

#include "engine/core/behaviour.h"

namespace game {

// Attaches its object to the player's vehicle as soon as there is one, keeping where the object
// stands in the world, and keeps it attached.
class playereGir : public sw::Behaviour {
  public:
    [[nodiscard]] const char* typeName() const override { return "playereGir"; }

  private:
    void update() override;
};

}  // namespace game
