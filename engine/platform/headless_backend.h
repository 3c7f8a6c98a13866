#pragma once

#include "engine/core/backend.h"

namespace sw {

// Frames without a window: a fixed frame time, no platform events, nothing drawn.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(float frameTime) : frameTime_(frameTime) {}

    float beginFrame(Input& /*input*/, bool& /*quit*/) override { return frameTime_; }
    void render(Engine& /*engine*/) override {}
    [[nodiscard]] bool headless() const override { return true; }
    [[nodiscard]] float frameTime() const { return frameTime_; }

private:
    float frameTime_;
};

}  // namespace sw
