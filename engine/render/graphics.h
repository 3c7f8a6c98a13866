#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "engine/render/material_library.h"
#include "engine/render/quality_settings.h"

namespace sw::render {

// The engine's drawing state that outlives scenes: the materials, the quality level and the size
// of the screen that cameras project onto. Holds nothing of the graphics API itself.
class Graphics {
  public:
    [[nodiscard]] MaterialLibrary& materials() { return materials_; }
    [[nodiscard]] const MaterialLibrary& materials() const { return materials_; }
    [[nodiscard]] QualitySettings& quality() { return quality_; }
    [[nodiscard]] const QualitySettings& quality() const { return quality_; }

    /// The screen in pixels; the backend keeps it up to date, headless it stays 1280×720.
    [[nodiscard]] glm::ivec2 screenSize() const { return screenSize_; }
    void setScreenSize(glm::ivec2 size) { screenSize_ = glm::max(size, glm::ivec2(1)); }

  private:
    MaterialLibrary materials_;
    QualitySettings quality_;
    glm::ivec2 screenSize_{1280, 720};
};

}  // namespace sw::render
