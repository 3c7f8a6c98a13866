#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/platform/gl_window.h"
#include "engine/render/frame_source.h"

namespace sw {

namespace render {
class Renderer;
}

// Pictures of the current frame for runs without a window (a headless script's `screenshot`):
// the first capture makes a hidden offscreen context and a renderer, which are kept for the run.
class OffscreenCapture : public render::FrameSource {
  public:
    /// `es`: an OpenGL ES 3.0 context, as phones have, instead of desktop OpenGL 3.3 core.
    explicit OffscreenCapture(glm::ivec2 size = {1280, 720}, bool es = false);
    ~OffscreenCapture() override;

    render::Image capture(Services& services, std::string& problem) override;

  private:
    glm::ivec2 size_;
    bool es_;
    GlWindow window_;
    std::unique_ptr<render::Renderer> renderer_;
    bool failed_ = false;
    std::string problem_;
};

}  // namespace sw
