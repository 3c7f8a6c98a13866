#pragma once

#include "engine/core/behaviour.h"

namespace sw {
class SceneObject;
namespace ui {
class Text;
}
}  // namespace sw

namespace content {

// Our placeholder advert on screen: while the platform's advert service shows one, a card covers
// the garage with a countdown to the reward. The service decides when it ends and reports the
// reward; this only draws it.
class AdvertLayer : public sw::Behaviour {
  public:
    sw::SceneObject* screen = nullptr;  ///< the advert's card, over everything
    sw::ui::Text* countdown = nullptr;

    [[nodiscard]] const char* typeName() const override { return "AdvertLayer"; }
    void describe(sw::Fields& fields) const override;

  private:
    void update() override;
};

}  // namespace content
