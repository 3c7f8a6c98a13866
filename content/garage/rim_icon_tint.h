#pragma once

#include <array>

#include "engine/core/behaviour.h"

namespace sw::ui {
class Image;
}
namespace game {
class MainMenu;
}

namespace content {

// Gives the wheel shop's six icons the rim colour of the car the showroom shows, every frame, so
// an icon and the wheel on the display car look alike whatever colour the player chose.
class RimIconTint : public sw::Behaviour {
  public:
    std::array<sw::ui::Image*, 6> icons{};
    const game::MainMenu* menu = nullptr;

    [[nodiscard]] const char* typeName() const override { return "RimIconTint"; }

  private:
    void update() override;
};

}  // namespace content
