/*
 * Hands out the recorded frames one per call, then asks to quit.
 */
#include "engine/platform/replay_backend.h"

#include "engine/core/time.h"

namespace sw {

float ReplayBackend::beginFrame(Input& /*input*/, bool& quit) {
    if (next_ >= frames_.size()) {
        quit = true;
        return 0.0f;
    }
    const Frame& f = frames_[next_++];
    // Without a clock only the lengths are replayed.
    if (time_ != nullptr)
        time_->setTimeScale(f.timeScale);
    return f.seconds;
}

}  // namespace sw
