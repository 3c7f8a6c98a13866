#pragma once

#include "engine/core/behaviour.h"

namespace sw::audio {

class AudioSource;

// A vehicle's running sounds: the engine tone follows engine speed and throttle, the tyre squeal
// follows the sideways slide. Whoever drives the vehicle writes rpm, throttle and slide each frame;
// the two sources are wired by the scene and get their looping clips at start.
class EngineSound : public Behaviour {
  public:
    struct Settings {
        float idleRpm = 800.0f;        ///< rpm, 0 … maxRpm: the engine clip's own pitch
        float maxRpm = 7000.0f;        ///< rpm
        float maxPitch = 2.6f;         ///< playback speed at maxRpm, 1 … 3
        float idleVolume = 0.35f;      ///< 0 … 1, with the throttle released
        float throttleVolume = 0.45f;  ///< 0 … 1, added at full throttle
        float slideStart = 0.1f;       ///< sideways slide where the squeal begins, 0 … 1
        float slideFull = 0.6f;        ///< sideways slide of a full squeal, > slideStart
        float squealVolume = 0.6f;     ///< 0 … 1
    };

    [[nodiscard]] const char* typeName() const override { return "EngineSound"; }
    void describe(Fields& fields) const override;

    Settings settings;
    AudioSource* engineSource = nullptr;
    AudioSource* squealSource = nullptr;
    float rpm = 800.0f;     ///< rpm
    float throttle = 0.0f;  ///< 0 … 1
    float slide = 0.0f;     ///< 0 … 1, the largest sideways slide of the wheels on the ground

  private:
    void start() override;
    void update() override;
};

}  // namespace sw::audio
