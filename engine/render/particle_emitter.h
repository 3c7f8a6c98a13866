#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"

namespace sw::render {

class Material;

// Puffs of tyre smoke (or dust): particles born at the object's position while `emitting` is
// set, drifting, growing and fading in world space on scaled time, so they freeze in a pause.
// Drawn as camera-facing soft discs tinted by the material's "_TintColor".
class ParticleEmitter : public Behaviour {
  public:
    struct Settings {
        float rate = 30.0f;            ///< particles per second while emitting, 0 … 500
        float lifetime = 1.6f;         ///< s
        float startSize = 0.4f;        ///< m across at birth
        float endSize = 2.2f;          ///< m across at the end of life
        float startSpeed = 1.0f;       ///< m/s, in a random direction within `spread` of up
        float spread = 0.8f;           ///< 0 (straight up) … 1 (any direction above the ground)
        float buoyancy = 0.6f;         ///< m/s² upward
        float drag = 1.2f;             ///< 1/s, slows particles down
        float inheritVelocity = 0.3f;  ///< fraction of the emitter's own velocity given to new particles
        int maxParticles = 300;        ///< the quality level may lower it
    };
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float spin = 0.0f;  ///< radians, for the sprite's orientation
    };

    [[nodiscard]] const char* typeName() const override { return "ParticleEmitter"; }
    void describe(Fields& fields) const override;

    Settings settings;
    bool emitting = false;
    Material* material = nullptr;  ///< "_TintColor" colours the smoke

    /// Emits `count` particles at once.
    void burst(int count);
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    /// 0 … 1 over a particle's life.
    [[nodiscard]] static float lifeFraction(const Particle& p) {
        return p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
    }

    /// Advances by dt seconds; update() calls it with the scaled frame time.
    void simulate(float dt);

  private:
    void awake() override;
    void update() override;
    void spawn(const glm::vec3& at, const glm::vec3& inherited);

    std::vector<Particle> particles_;
    std::mt19937 random_{0x5eedu};
    float owed_ = 0.0f;  ///< particles due but not yet born
    glm::vec3 lastPosition_{0.0f};
    bool hasLast_ = false;
};

}  // namespace sw::render
