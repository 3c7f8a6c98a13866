#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"

namespace sw {
class Scene;
}

namespace sw::render {

// A scene's sky, sun, fog and lens flare. A scene without one is drawn with these defaults.
class Environment : public Behaviour {
  public:
    [[nodiscard]] const char* typeName() const override { return "Environment"; }
    void describe(Fields& fields) const override;

    /// The first live one in the scene, or nullptr.
    [[nodiscard]] static Environment* in(const Scene& scene);

    glm::vec3 skyZenith{0.22f, 0.45f, 0.85f};
    glm::vec3 skyHorizon{0.72f, 0.82f, 0.92f};
    glm::vec3 groundColor{0.35f, 0.33f, 0.3f};     ///< what the sky shows below the horizon
    glm::vec3 sunDirection{0.55f, -0.6f, -0.35f};  ///< the way sunlight travels
    glm::vec3 sunColor{1.0f, 0.95f, 0.85f};
    float sunIntensity = 1.05f;
    float ambientIntensity = 0.8f;  ///< sky light on surfaces, 0 … 1
    bool fog = true;
    glm::vec3 fogColor{0.72f, 0.8f, 0.88f};
    float fogDensity = 0.004f;    ///< per metre, exponential squared
    float flareStrength = 0.0f;   ///< lens flare of the sun, 0 … 1
    float shadowStrength = 0.7f;  ///< 0 … 1
    /// A light from behind the cars that brightens their paint's edges against the background, as
    /// a studio's back lights do; black for none.
    glm::vec3 rimLight{0.0f};
    /// The scene's ground runs out to the horizon all round (a wide field, fogged far off), so the
    /// sky below the horizon is never seen and need not be drawn.
    bool groundToHorizon = false;
};

}  // namespace sw::render
