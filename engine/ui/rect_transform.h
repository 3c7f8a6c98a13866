#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"
#include "engine/ui/placement.h"

namespace sw::ui {

// The layout record of a UI object, in the units of its canvas (reference pixels). The anchors
// pick a box inside the parent's rectangle (0 … 1 of its width and height); the size delta is
// added to that box's size; the anchored position moves the pivot away from its place in the box.
// Rotation (about z, counter-clockwise, degrees) and scale turn and grow the rectangle about its
// pivot and are inherited by the children. UI objects are placed by this record only: the
// object's 3D transform is not read by the UI.
class RectTransform : public Behaviour {
  public:
    [[nodiscard]] const char* typeName() const override { return "RectTransform"; }
    void describe(Fields& fields) const override;
    [[nodiscard]] const std::string& name() const;

    [[nodiscard]] glm::vec2 anchorMin() const { return anchorMin_; }
    [[nodiscard]] glm::vec2 anchorMax() const { return anchorMax_; }
    [[nodiscard]] glm::vec2 pivot() const { return pivot_; }
    [[nodiscard]] glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    [[nodiscard]] glm::vec2 sizeDelta() const { return sizeDelta_; }
    [[nodiscard]] float rotation() const { return rotation_; }
    [[nodiscard]] glm::vec2 scale() const { return scale_; }

    void setAnchors(glm::vec2 min, glm::vec2 max);
    void setPivot(glm::vec2 pivot) { pivot_ = pivot; }
    void setAnchoredPosition(glm::vec2 position) { anchoredPosition_ = position; }
    void setSizeDelta(glm::vec2 size) { sizeDelta_ = size; }
    void setRotation(float degrees) { rotation_ = degrees; }
    void setScale(glm::vec2 scale) { scale_ = scale; }
    void setScale(float scale) { scale_ = glm::vec2(scale); }

    /// A fixed-size rectangle held at one point of the parent: anchors and pivot both at `anchor`
    /// (so (1, 1) keeps it inside the top-right corner), `offset` from there, `size` big.
    void pin(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
    /// Fills the parent minus the given margins.
    void stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);

    /// This rectangle inside the parent's placement.
    [[nodiscard]] Placement place(const Placement& parent) const;

  private:
    // By default the rectangle fills its parent, as an object without a RectTransform does.
    glm::vec2 anchorMin_{0.0f};
    glm::vec2 anchorMax_{1.0f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{0.0f};
    float rotation_ = 0.0f;
    glm::vec2 scale_{1.0f};
};

}  // namespace sw::ui
