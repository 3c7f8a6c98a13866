#pragma once

#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/quality_settings.h"
#include "engine/render/render_target.h"
#include "engine/render/shader_library.h"

namespace sw {
class SceneObject;
}

namespace sw::render {

class BlurEffect;
class Camera;
class DepthOfField;
class GlShader;
class MotionBlur;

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
        /// The scene is drawn upside down (the host flips its view's rows and winding), as a
        /// window keeps its rows on a software renderer: the finished picture then goes onto the
        /// screen as a copy of memory. Set where the picture reaches the screen unscaled.
        bool upsideDown = false;
        /// Nothing to do between the scene and the screen.
        [[nodiscard]] bool direct() const;
    };
    static Plan plan(const QualitySettings::Level& level, const Camera& camera);

    /// Adds the programs a camera's effects can draw with at a quality level.
    static void wantedPrograms(const QualitySettings::Level& level, const SceneObject& camera,
                               std::vector<ShaderLibrary::Variant>& out);

    explicit ScreenEffects(ShaderLibrary& shaders) : shaders_(shaders) {}
    ~ScreenEffects();
    ScreenEffects(const ScreenEffects&) = delete;
    ScreenEffects& operator=(const ScreenEffects&) = delete;

    /// Readies the offscreen target the scene is drawn into, at the plan's share of `viewSize`
    /// pixels; returns its framebuffer, and its size in `px`.
    GLuint beginScene(const Plan& plan, glm::ivec2 viewSize, glm::ivec2& px);
    /// The effects, once the scene is drawn. The last of them draws onto `finalTarget` within
    /// `screenRect` when it can, saving a copy. Returns the draw calls made. `warmUp` (a scene's
    /// first frame) also draws the camera's streaks while they are still invisible, and the pause
    /// blur's passes a pixel each, changing no pixel shown: a software renderer compiles a program
    /// for each draw state at its first draw, and neither the first drift nor the first pause
    /// should wait for that.
    int apply(const Plan& plan, const Camera& camera, const glm::mat4& viewProj,
              const glm::mat4& previousViewProj, GLuint finalTarget, const glm::ivec4& screenRect,
              GLuint emptyVao, bool warmUp = false);
    /// Copies the result onto the screen, scaled to it, unless the last effect drew there.
    int present(GLuint finalTarget, const glm::ivec4& screenRect, GLuint emptyVao);

    /// Turns a view's clip space upside down (see Plan::upsideDown).
    static glm::mat4 upsideDown(const glm::mat4& viewProj);

  private:
    static std::vector<std::string> compositeDefines();
    [[nodiscard]] glm::ivec2 halfSize() const;
    [[nodiscard]] glm::vec2 depthNudge() const;
    bool layDepthOfField(const DepthOfField& dof, const Camera& camera, GLuint emptyVao, int& draws);
    bool layStreaks(const MotionBlur& motion, const Camera& camera, const glm::mat4& viewProj,
                    const glm::mat4& previousViewProj, bool over, GLuint emptyVao, int& draws, float amount);
    int composite(bool underBlur, GLuint finalTarget, const glm::ivec4& screenRect, GLuint emptyVao);
    int layOver(GLuint emptyVao);
    int warmPauseBlur(GLuint finalTarget, const glm::ivec4& screenRect, GLuint emptyVao);
    int drawInBands(GlShader& shader, GLuint emptyVao);

    ShaderLibrary& shaders_;
    RenderTarget scene_, resolved_, halfA_;
    RenderTarget layer_;  ///< half size: depth of field and streaks, premultiplied; the pause blur's second
    glm::ivec2 px_{0};
    float resolutionScale_ = 1.0f;
    /// Where the picture is after the last pass; nullptr once it is in the final target.
    RenderTarget* source_ = nullptr;
    bool onScreen_ = false;               ///< the last pass drew onto the screen itself
    bool upsideDown_ = false;             ///< this frame's picture is upside down (Plan::upsideDown)
    GLuint unfiltered_ = 0;               ///< a sampler reading texel for texel (made when first used)
    static constexpr int kBandRows = 32;  ///< layer rows a band (a software renderer's tile is 64 pixels)
    std::vector<GLuint> bandQueries_;     ///< whether each band's draw drew a pixel, this frame's first
    std::vector<int> bandOf_;             ///< the band each query asked about
    int bandsAsked_ = 0;                  ///< queries asked this frame
    /// Binds the unfiltered sampler to texture unit `unit`, or none back when not `on`.
    void readUnfiltered(GLuint unit, bool on);
};

}  // namespace sw::render
