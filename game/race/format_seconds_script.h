#pragma once

#include <string>

#include "engine/core/behaviour.h"

namespace game {

// The game's time text for scenes without a race controller (the menu's level list shows the
// saved best times with it).
class FormatSecondsScript : public sw::Behaviour {
  public:
    [[nodiscard]] const char* typeName() const override { return "FormatSecondsScript"; }

    /// "mm:ss.hh", the same text as the race controller's.
    [[nodiscard]] std::string FormatSeconds(float elapsed) const;
};

}  // namespace game
