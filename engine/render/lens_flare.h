#pragma once

#include <optional>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>

namespace sw::render {

class Camera;
class Environment;
class ShaderLibrary;

// The sun's lens flare: soft ghosts on the line from the sun through the screen's centre, as
// strong as the scene lets the sun through. That is asked of the GPU with an occlusion query on
// a small square where the sun is, and answered a frame or so later.
class LensFlare {
  public:
    explicit LensFlare(ShaderLibrary& shaders);
    ~LensFlare();
    LensFlare(const LensFlare&) = delete;
    LensFlare& operator=(const LensFlare&) = delete;

    /// Asks whether the sun shows past what is drawn so far (call after the scene, depth intact;
    /// `upsideDown` when its rows are drawn turned over). Returns the draw calls made.
    int probe(const Camera& camera, const Environment& env, GLuint emptyVao, bool upsideDown = false);
    /// Takes the query's answer when it is in; `wait` blocks for it (a one-off capture).
    void read(bool wait);
    /// The ghosts, added onto the picture; returns the draw calls made.
    int draw(const Camera& camera, const Environment& env, glm::ivec2 size, GLuint emptyVao);

  private:
    /// The sun's place on the screen, 0 … 1, while it is in front of the camera and near the view.
    [[nodiscard]] std::optional<glm::vec2> sunOnScreen(const Camera& camera, const Environment& env) const;

    ShaderLibrary& shaders_;
    GLuint sunQuery_ = 0;
    bool queryPending_ = false;
    float sunVisible_ = 0.0f;  ///< 0 … 1, eased over a few frames
};

}  // namespace sw::render
