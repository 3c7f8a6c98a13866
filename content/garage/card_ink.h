#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"

namespace sw::ui {
class Button;
class Image;
class Text;
}  // namespace sw::ui

namespace content {

// Keeps the words on a card readable whatever colour the card is given: dark ink on a light card,
// light ink on a dark one or on one that cannot be pressed (drawn dimmed). A level card is painted
// white, grey or red by the level selection; its number, place and time follow here every frame.
class CardInk : public sw::Behaviour {
  public:
    sw::ui::Image* card = nullptr;
    sw::ui::Button* button = nullptr;  ///< the card's button; a disabled one counts as dark
    std::vector<sw::ui::Text*> texts;
    glm::vec4 darkInk{0.08f, 0.08f, 0.1f, 1.0f};
    glm::vec4 lightInk{0.92f, 0.93f, 0.95f, 1.0f};

    [[nodiscard]] const char* typeName() const override { return "CardInk"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override { update(); }
    void update() override;
};

}  // namespace content
