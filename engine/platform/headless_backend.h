#pragma once

#include "engine/core/backend.h"
#include "engine/platform/placeholder_adverts.h"
#include "engine/platform/recording_link_opener.h"

namespace sw {

// Frames without a window: a fixed frame time, no platform events, nothing drawn.
class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(float frameTime) : frameTime_(frameTime) {}

    float beginFrame(Input& /*input*/, bool& /*quit*/) override {
        adverts_.advance(frameTime_);
        return frameTime_;
    }
    void render(Services& /*services*/) override {}
    [[nodiscard]] bool headless() const override { return true; }
    [[nodiscard]] float frameTime() const { return frameTime_; }
    [[nodiscard]] Adverts* adverts() override { return &adverts_; }
    /// Links are written down, never opened.
    [[nodiscard]] LinkOpener* linkOpener() override { return &links_; }
    [[nodiscard]] const RecordingLinkOpener& links() const { return links_; }

  private:
    float frameTime_;
    PlaceholderAdverts adverts_;
    RecordingLinkOpener links_;
};

}  // namespace sw
