#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/graphic.h"
#include "engine/ui/picture.h"

namespace sw::ui {

// A coloured quad, optionally showing a procedural icon, optionally filled only in part: a bar
// that grows from one side (the loading bar) or a pie that sweeps round (the drift ring).
// Its rotation and scale are those of its RectTransform.
class Image : public Graphic {
  public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    /// Horizontal uses Left/Right, Vertical Bottom/Top, Radial360 all four (where the sweep starts).
    /// An origin that does not apply to the method means the method's first one (left, bottom).
    enum class FillOrigin { Bottom, Right, Top, Left };

    Image() = default;
    /// `icon` names a shape the renderer draws procedurally ("ring", "arrow", "lock", "star",
    /// "pedal", "steering", …); empty for a plain quad.
    explicit Image(const glm::vec4& color, std::string icon = {});

    [[nodiscard]] const char* typeName() const override { return "Image"; }
    [[nodiscard]] const char* kind() const override { return "image"; }

    [[nodiscard]] const std::string& icon() const { return icon_; }
    void setIcon(std::string icon) { icon_ = std::move(icon); }

    /// Triangles drawn in place of the quad and its icon; none by default. Shared, as it is made once.
    [[nodiscard]] const std::shared_ptr<const Picture>& picture() const { return picture_; }
    void setPicture(std::shared_ptr<const Picture> picture) { picture_ = std::move(picture); }

    [[nodiscard]] FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) { fillMethod_ = method; }
    [[nodiscard]] float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);  ///< clamped to 0 … 1; not a number counts as 0
    [[nodiscard]] FillOrigin fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
    [[nodiscard]] bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }

    /// The part of the rectangle to draw, as a triangle fan around its first point, in 0 … 1 of
    /// the rectangle (u right, v up). Empty when nothing shows (a fill of 0).
    [[nodiscard]] std::vector<glm::vec2> fillShape() const;

  private:
    void addDumpValues(nlohmann::ordered_json& entry) const override;

    std::string icon_;
    std::shared_ptr<const Picture> picture_;
    FillMethod fillMethod_ = FillMethod::None;
    float fillAmount_ = 1.0f;
    FillOrigin fillOrigin_ = FillOrigin::Bottom;
    bool fillClockwise_ = true;
};

}  // namespace sw::ui
