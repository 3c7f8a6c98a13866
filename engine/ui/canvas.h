#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"
#include "engine/ui/placement.h"

namespace sw::ui {

struct CanvasSettings {
    glm::vec2 referenceResolution{1920.0f, 1080.0f};  ///< reference pixels the layout is written in, > 0
    /// 0 scales with the screen's width, 1 with its height, between blends the two (geometrically),
    /// so that phones from 4:3 to 21:9 keep every anchored element on screen. 0 … 1.
    float matchWidthOrHeight = 0.5f;
    /// Scale by the smaller of the width and height ratios instead, so the whole reference layout
    /// is on every screen shape; the spare room of a wide or a tall screen goes to the margins.
    bool shrinkToFit = false;
    int sortOrder = 0;  ///< canvases with a higher order draw over and take input before lower ones
};

// The root of a UI tree. Its rectangle is the whole screen, measured in reference pixels: a screen
// larger than the reference resolution shows the same layout bigger. Everything below its object
// (RectTransforms, elements) is laid out inside it.
class Canvas : public Behaviour {
  public:
    Canvas() = default;
    explicit Canvas(const CanvasSettings& settings);

    [[nodiscard]] const char* typeName() const override { return "Canvas"; }
    [[nodiscard]] const std::string& name() const;

    [[nodiscard]] const CanvasSettings& settings() const { return settings_; }
    void setSettings(const CanvasSettings& settings);

    /// Screen pixels per reference pixel on a screen of this size (pixels).
    [[nodiscard]] float scaleFactor(glm::vec2 screen) const;
    /// The canvas rectangle (in reference pixels) mapped onto the screen.
    [[nodiscard]] Placement rootPlacement(glm::vec2 screen) const;

  private:
    CanvasSettings settings_;
};

}  // namespace sw::ui
