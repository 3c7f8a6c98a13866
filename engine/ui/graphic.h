#pragma once

#include <glm/vec4.hpp>

#include "engine/ui/ui_element.h"

namespace sw::ui {

// An element that draws: a text or an image. Graphics let touches through unless they are marked
// as raycast targets (a panel background that must keep the finger from the game, say).
class Graphic : public UiElement {
  public:
    [[nodiscard]] glm::vec4 color() const { return color_; }
    void setColor(const glm::vec4& rgba) { color_ = rgba; }
    /// Changes only the alpha (what a fade animates).
    void setAlpha(float alpha) { color_.w = alpha; }

    [[nodiscard]] bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool blocks) { raycastTarget_ = blocks; }

  protected:
    void addColor(nlohmann::ordered_json& entry) const;

  private:
    glm::vec4 color_{1.0f};
    bool raycastTarget_ = false;
};

}  // namespace sw::ui
