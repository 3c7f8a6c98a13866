#pragma once

#include <epoxy/gl.h>
#include <glm/vec2.hpp>

namespace sw::render {

// An offscreen framebuffer: colour and depth, multisampled (renderbuffers) or plain (textures
// that later passes sample), or depth only (the sun's shadow map). ScreenColorDepth is ColorDepth
// with its colour laid out as a window's (blue, green, red, alpha) where the driver offers that:
// a same-size copy onto the screen is then a plain copy of memory on a software renderer, not a
// pass that reads every pixel through a shader.
class RenderTarget {
  public:
    enum class Kind { Color, ColorDepth, Multisampled, ShadowDepth, ScreenColorDepth };

    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Remakes the target only when its size, kind or samples changed.
    void ensure(glm::ivec2 size, Kind kind, int samples = 0);
    void release();
    void bind() const;

    [[nodiscard]] GLuint fbo() const { return fbo_; }
    [[nodiscard]] GLuint color() const { return color_; }
    [[nodiscard]] GLuint depth() const { return depth_; }
    [[nodiscard]] glm::ivec2 size() const { return size_; }
    [[nodiscard]] bool valid() const { return fbo_ != 0; }

  private:
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    bool renderbuffers_ = false;
    glm::ivec2 size_{0};
    Kind kind_ = Kind::Color;
    int samples_ = 0;
};

}  // namespace sw::render
