#pragma once

#include <array>

#include "engine/core/behaviour.h"

namespace sw {
class VehicleController;
namespace audio {
class EngineSound;
}
namespace render {
class ParticleEmitter;
class SkidMarks;
}  // namespace render
}  // namespace sw

namespace content {

// What a car gives off as it drives: tyre smoke at each sliding wheel, skid marks behind them, and
// the engine and tyre sounds. Each frame it reads the vehicle controller and feeds the emitters,
// the marks and the sound; the race template builds the parts and wires them here.
class VehicleEffects : public sw::Behaviour {
  public:
    static constexpr int kWheels = 4;

    struct Settings {
        float smokeRate = 40.0f;    ///< puffs per second of one wheel at full smoke, 0 … 500
        float smokeLift = 0.2f;     ///< m above the contact point where puffs are born, 0 … 1
        float minSmoke = 0.03f;     ///< smoke intensity below which a wheel gives none, 0 … 1
        float minSkidSmoke = 0.1f;  ///< smoke intensity a sliding wheel needs to lay a mark, 0 … 1
    };

    Settings settings;
    sw::VehicleController* car = nullptr;
    std::array<sw::render::ParticleEmitter*, kWheels> smoke{};  ///< one per wheel, A … D
    sw::render::SkidMarks* skidMarks = nullptr;
    /// Heard only from the player's car: any other car's sound object is switched off at start.
    sw::audio::EngineSound* engineSound = nullptr;

    [[nodiscard]] const char* typeName() const override { return "VehicleEffects"; }
    void describe(sw::Fields& fields) const override;

  private:
    void start() override;
    void update() override;

    void feedSmoke(int wheel);
    void feedSkidMarks(int wheel);
    void feedSound();
};

}  // namespace content
