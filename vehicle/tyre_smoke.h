#pragma once

namespace sw {

// The smoke of one tyre over time: on while the wheel slides, then fading out. The moment it has
// faded is the moment the slide is over for the drift counter.
class TyreSmoke {
  public:
    /// One physics step. intensity: how hard the wheel slides, 0 … 1. True in the step in which
    /// the smoke of an ended slide has faded out.
    bool step(bool sliding, float intensity, float fadeTime, float dt);

    [[nodiscard]] bool emitting() const { return sliding_; }
    [[nodiscard]] bool fading() const { return fade_ > 0.0f; }
    /// 0 … 1: how thick the smoke is now, falling to 0 over the fade.
    [[nodiscard]] float intensity() const { return intensity_; }

  private:
    bool sliding_ = false;
    float intensity_ = 0.0f;
    float fade_ = 0.0f;      ///< s left of the fade
    float fadeFrom_ = 0.0f;  ///< intensity when the fade began
    float fadeTime_ = 0.0f;
};

}  // namespace sw
