#pragma once

#include "engine/core/behaviour.h"

namespace game {
class MainMenu;
}

namespace content {

// Opens the garage's customisation view once the menu has started up, for a player coming back
// from the paint studio that view opened: the start-up itself always shows the main panel.
class GarageReturn : public sw::Behaviour {
  public:
    game::MainMenu* menu = nullptr;

    [[nodiscard]] const char* typeName() const override { return "GarageReturn"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override;
};

}  // namespace content
