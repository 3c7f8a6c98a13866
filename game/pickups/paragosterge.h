#pragma once

#include "engine/core/behaviour.h"

namespace sw::ui {
class Text;
}

namespace game {

// A coin display: "Money: " and the balance, refreshed every frame.
class paragosterge : public sw::Behaviour {
  public:
    sw::ui::Text* paragostergesi = nullptr;

    [[nodiscard]] const char* typeName() const override { return "paragosterge"; }
    void describe(sw::Fields& fields) const override;

  private:
    void update() override;
};

}  // namespace game
