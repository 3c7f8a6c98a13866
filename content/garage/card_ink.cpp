/*
 * Picks one ink for all the texts of a card each frame, from the card's current colour and whether
 * its button can be pressed.
 */
#include "content/garage/card_ink.h"

#include "engine/core/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace content {

namespace {
constexpr float kLightCard = 0.5f;  ///< luminance from which a card counts as light
}

void CardInk::describe(sw::Fields& f) const {
    f.add("card", card);
    f.add("texts", texts);
}

void CardInk::update() {
    if (card == nullptr)
        return;
    const glm::vec4 c = card->color();
    // The weights add up to 1: white gives 1 and takes dark ink, while pure red gives 0.2126 and
    // takes light.
    const float luminance = 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
    const bool light = luminance >= kLightCard && (button == nullptr || button->interactable());
    for (sw::ui::Text* t : texts) {
        if (t != nullptr)
            t->setColor(light ? darkInk : lightInk);
    }
}

}  // namespace content
