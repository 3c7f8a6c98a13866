#pragma once

#include "engine/core/behaviour.h"

namespace game {
class MainMenu;
}

namespace content {

// Opens the view a player left for another scene once the menu has started up (the start-up itself
// always shows the main panel): the garage's customisation view, back from the paint studio it
// opened, or the level panel, back from the best lap it offered.
class GarageReturn : public sw::Behaviour {
  public:
    game::MainMenu* menu = nullptr;
    bool levels = false;  ///< the level panel; else the customisation view

    [[nodiscard]] const char* typeName() const override { return "GarageReturn"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override;
};

}  // namespace content
