#pragma once

#include <vector>

#include "engine/platform/headless_backend.h"

namespace sw {

class Time;

// Frames without a window whose lengths and time scales are given: a recorded run's, played back
// so that every physics step falls where it fell. Once they are used up the run quits.
class ReplayBackend : public HeadlessBackend {
  public:
    struct Frame {
        float seconds = 0.0f;
        float timeScale = 1.0f;
    };

    explicit ReplayBackend(std::vector<Frame> frames)
        : HeadlessBackend(1.0f / 60.0f), frames_(std::move(frames)) {}

    /// The engine's clock, whose time scale each frame sets before the frame derives its times.
    void setClock(Time& time) { time_ = &time; }

    float beginFrame(Input& input, bool& quit) override;
    [[nodiscard]] std::size_t framesPlayed() const { return next_; }

  private:
    std::vector<Frame> frames_;
    std::size_t next_ = 0;
    Time* time_ = nullptr;
};

}  // namespace sw
