#pragma once

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/quality_settings.h"
#include "engine/render/render_target.h"

namespace sw::render {

class BlurEffect;
class Camera;
class DepthOfField;
class GlShader;
class MotionBlur;
class ShaderLibrary;

// What lies between a camera's scene and the screen: the multisample resolve, depth of field,
// motion blur, the pause blur and the scaling up to the window's pixels. When none of it is
// wanted the scene is drawn straight onto the screen and this is not used at all.
class ScreenEffects {
  public:
    /// The effects a camera's picture goes through at a quality level.
    struct Plan {
        const DepthOfField* dof = nullptr;
        const MotionBlur* motion = nullptr;
        const BlurEffect* blur = nullptr;  ///< the pause blur, drawn at every level
        int msaaSamples = 0;
        float resolutionScale = 1.0f;
        /// Nothing to do between the scene and the screen.
        [[nodiscard]] bool direct() const;
    };
    static Plan plan(const QualitySettings::Level& level, const Camera& camera);

    explicit ScreenEffects(ShaderLibrary& shaders) : shaders_(shaders) {}

    /// Readies the offscreen target the scene is drawn into, at the plan's share of `viewSize`
    /// pixels; returns its framebuffer, and its size in `px`.
    GLuint beginScene(const Plan& plan, glm::ivec2 viewSize, glm::ivec2& px);
    /// The effects, once the scene is drawn. The last of them draws onto `finalTarget` within
    /// `screenRect` when it can, saving a copy. Returns the draw calls made.
    int apply(const Plan& plan, const Camera& camera, const glm::mat4& viewProj,
              const glm::mat4& previousViewProj, GLuint finalTarget, const glm::ivec4& screenRect,
              GLuint emptyVao);
    /// Copies the result onto the screen, scaled to it, unless the last effect drew there.
    int present(GLuint finalTarget, const glm::ivec4& screenRect, GLuint emptyVao);

  private:
    bool layStreaks(const MotionBlur& motion, const glm::mat4& viewProj, const glm::mat4& previousViewProj,
                    GLuint depth, GLuint finalTarget, const glm::ivec4& screenRect, GLuint emptyVao,
                    int& draws);

    ShaderLibrary& shaders_;
    RenderTarget scene_, resolved_, ping_, pong_, halfA_, halfB_;
    glm::ivec2 px_{0};
    RenderTarget* source_ = nullptr;  ///< where the picture is after the last pass
    bool onScreen_ = false;           ///< the last pass drew onto the screen itself
};

}  // namespace sw::render
