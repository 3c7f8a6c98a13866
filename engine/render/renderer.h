#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/gl_mesh.h"
#include "engine/render/lens_flare.h"
#include "engine/render/progressive_start.h"
#include "engine/render/render_target.h"
#include "engine/render/screen_effects.h"
#include "engine/render/shader_library.h"
#include "engine/render/shadow_footprints.h"

namespace sw {
class Services;
class Scene;
}  // namespace sw

namespace sw::render {

class Camera;
class Environment;
class Image;
class Material;
class Mesh;
class MeshRenderer;
class ParticleEmitter;
class SkidMarks;
class UiPainter;

// Draws the active scene through its cameras, then the screen effects and the user interface,
// into the window (or a capture target). Needs a current OpenGL 3.3 core or ES 3.0 context.
class Renderer {
  public:
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int cameras = 0;
        int shaderVariants = 0;
        int programsPrepared = 0;    ///< programs built ahead of their first use this frame
        bool motionBlurred = false;  ///< the main view went through the motion blur
        /// This frame built a new scene's programs: its time went on loading, not on play, and a
        /// window does not show it.
        bool loadedPrograms = false;
        /// How much of the 3D view the start's veil hid this frame: 1 all of it (the run's first
        /// frames, while the view's programs are built one a frame), 0 none.
        float veil = 0.0f;
        /// Milliseconds per stage of the last frame ("shadows", "opaque", "sky", …), measured
        /// only while profiling is on.
        std::map<std::string, double> stageMs;
        /// Milliseconds per material in the main view's opaque and see-through draws of the last
        /// frame, measured only while draw profiling is on; "(shadowed)" marks the second pass
        /// that looks shadows up. Each draw is waited for, which adds a fixed cost of waking the
        /// driver's threads to every one (a tenth of a millisecond or two on a software renderer):
        /// small draws read high.
        std::map<std::string, double> drawMs;
    };

    explicit Renderer(bool es = false);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Checks the context and builds the programs every frame needs; false with a reason.
    bool init(std::string& problem);
    /// One frame at `size` pixels into framebuffer `target` (0 is the window).
    void render(Services& services, glm::ivec2 size, GLuint target = 0);
    /// Renders a frame offscreen at `size` and reads it back.
    Image capture(Services& services, glm::ivec2 size);

    [[nodiscard]] const Stats& stats() const { return stats_; }
    /// The driver's version text of the context ("OpenGL ES 3.2 Mesa …", "4.5 (Core Profile) Mesa …").
    [[nodiscard]] const std::string& contextVersion() const { return contextVersion_; }
    /// Times each stage by waiting for the GPU after it: for benchmarks, it slows frames down.
    void setProfiling(bool on) { profiling_ = on; }
    /// Waits for each draw of the main view and times it by material (Stats::drawMs).
    void setDrawProfiling(bool on) { drawProfiling_ = on; }
    [[nodiscard]] ShaderLibrary& shaders() { return shaders_; }
    /// The run's first scene shows its UI in the first frame and its 3D view once the view's
    /// programs are built, one a frame (see ProgressiveStart); off, its first frame draws it all.
    void setProgressiveStart(bool on) { progressiveStart_ = on; }

    /// What the screen shows where no camera draws, and the start's veil.
    static constexpr glm::vec4 kBackground{0.05f, 0.05f, 0.06f, 1.0f};

    /// Every program the scene can draw with at the current quality level: its materials' variants
    /// at each size, the effects its cameras carry, smoke, skid marks, the UI's icons.
    [[nodiscard]] std::vector<ShaderLibrary::Variant> wantedPrograms(Services& services, Scene& scene) const;

  private:
    /// On a scene's first frame its programs are built before it is drawn, so that none of its
    /// later frames waits for the compiler; the run's first scene instead draws its first frame
    /// with what that frame needs and builds the rest one a frame, for a short start.
    void prepareScene(Services& services, Scene& scene);
    void prepareSome();
    /// Lets the shader compiler's working memory go (until the next compile) and hands freed heap back.
    void releaseCompiler();

    struct Item {
        MeshRenderer* renderer;
        Material* material;
        GlMesh* mesh;
        const Mesh* source;
        glm::mat4 model;
        float distance;
        int sizeClass;  ///< 0 small (cars, cones), 1 middling, 2 huge (the ground)
        int radiusKey;  ///< the bounding radius on a logarithmic scale, for drawing order
    };
    /// Vertices of particles and skid marks, built on the CPU each frame.
    struct DynamicVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct FrameLight {
        glm::vec3 sunDir{0, 1, 0};  ///< toward the sun
        glm::vec3 sunColor{1.0f};
        glm::mat4 lightViewProj{1.0f};
        float shadowTexel = 0.0f;  ///< m, one texel of the shadow map across the light
        bool shadows = false;
    };

    void drawMainView(Services& services, Scene& scene, Camera& camera, const Environment& env,
                      glm::ivec2 size, GLuint finalTarget, const glm::vec4& rect);
    /// The camera's scene into framebuffer `fbo` within `viewport` (x, y, width, height).
    void renderCamera(Services& services, Scene& scene, Camera& camera, const Environment& env, GLuint fbo,
                      glm::ivec4 viewport, bool probeSun, bool upsideDown = false);
    void collect(Scene& scene, const Camera& camera, const glm::mat4& viewProj);
    void renderShadows(const Camera& camera, FrameLight& light, int mapSize, float distance, bool soft);
    void drawItems(std::vector<Item>& items, const glm::mat4& viewProj, const glm::vec3& eye,
                   const Environment& env, const FrameLight& light, bool blended, const glm::ivec4& viewport);
    void drawSky(const Camera& camera, const glm::mat4& viewProj, const glm::vec3& eye,
                 const Environment& env, const FrameLight& light);
    void drawSkidMarks(Scene& scene, const glm::mat4& viewProj, const glm::vec3& eye, const Environment& env,
                       const FrameLight& light);
    void drawParticles(Scene& scene, const Camera& camera, const glm::mat4& viewProj, const Environment& env,
                       const FrameLight& light);
    /// `shadowLookup` false leaves it out of the surfaces lit per corner.
    GlShader* programFor(const Material& material, int sizeClass, bool shadowLookup = true);
    void bindFrameUniforms(GlShader& shader, const glm::mat4& viewProj, const glm::vec3& eye,
                           const Environment& env, const FrameLight& light);
    void applyMaterial(GlShader& shader, const Material& material, const Mesh* mesh);
    /// State for see-through geometry built each frame (smoke, skid marks), and back.
    void beginDynamic();
    void drawDynamic(GlShader& shader, const Material& material, const std::vector<DynamicVertex>& vertices);
    void endDynamic();
    /// A draw that covers no pixel with `program` in the see-through state, in a scene's first
    /// frame, so its first real draw (the first skid mark, the first puff) compiles nothing.
    /// In a scene's first frame, every opaque renderer's program in each depth state the opaque
    /// passes use, drawn once with a matrix of zeros (no pixel): what comes into view later in the
    /// race (a new kind of scenery, a surface first under the car's shadow) then compiles nothing.
    void warmOpaque(Scene& scene, const glm::mat4& viewProj, const glm::vec3& eye, const Environment& env,
                    const FrameLight& light);
    void warmDynamic(const char* program, bool offset, const glm::mat4& viewProj, const glm::vec3& eye,
                     const Environment& env, const FrameLight& light);
    GlMesh* gpuMesh(const std::shared_ptr<Mesh>& mesh);

    bool es_;
    std::string contextVersion_;
    bool baseInstance_ = false;  ///< instanced draws can start at a given instance (GL 4.2, or the extension)
    bool windowDepth_ = false;   ///< the window's framebuffer has a depth buffer to draw the view into
    ShaderLibrary shaders_;
    Stats stats_;
    std::unordered_map<const Mesh*, std::pair<std::weak_ptr<Mesh>, std::unique_ptr<GlMesh>>> meshes_;
    std::vector<Item> opaque_, blended_;
    std::vector<CasterBounds> shadowCasters_;          ///< what the shadow map holds this pass
    std::vector<std::optional<glm::ivec4>> onScreen_;  ///< per item: the pixels a shadow receiver covers
    std::vector<char> inFootprint_;                    ///< per item: a receiver meeting a shadow footprint
    std::vector<char> selected_;                       ///< per item: drawn by the pass at hand
    std::vector<glm::mat4> instanceData_;
    GLuint instanceBuffer_ = 0;
    GLuint emptyVao_ = 0;
    GLuint dynamicVao_ = 0, dynamicBuffer_ = 0;
    GLuint dummyShadow_ = 0;
    bool dummyShadowSoft_ = true;  ///< the filter the stand-in shadow map has, as the real one's
    GLuint noise_ = 0;
    GLuint identityInstance_ = 0;
    std::array<std::shared_ptr<Mesh>, 2> skyMeshes_;  ///< the whole sky, and the sky down to the horizon
    std::array<std::unique_ptr<GlMesh>, 2> skyDomes_;
    RenderTarget shadow_, capture_;
    ScreenEffects effects_{shaders_};
    std::map<const Camera*, std::unique_ptr<RenderTarget>> smallTargets_;
    std::map<const Camera*, glm::mat4> previousViewProj_;
    void stage(const char* name);

    std::uint64_t preparedLoad_ = 0;                 ///< the scene load whose programs were asked for
    std::vector<ShaderLibrary::Variant> toPrepare_;  ///< still to build, one a frame
    bool progressiveStart_ = false;
    bool warmUp_ = false;  ///< this frame is a scene's first: see ScreenEffects::apply, warmDynamic
    ProgressiveStart progressive_;
    unsigned passStamp_ = 0;
    bool profiling_ = false;
    bool drawProfiling_ = false;
    bool mainViewDrawing_ = false;  ///< the camera drawn now is the main view
    int compiledVariants_ = 0;      ///< shader variants when the compiler last let its memory go
    std::chrono::steady_clock::time_point stageStart_{};
    LensFlare flare_{shaders_};
    std::unique_ptr<UiPainter> ui_;
};

}  // namespace sw::render
